#include "drawing/font_lookup.h"

#include "core/font_faces.h"

#include <QFontDatabase>
#include <optional>

namespace FontLookup {

namespace {

// A function-local static, so the override exists before any lookup runs; only InstalledForTests
// sets or clears it.
std::optional<QStringList>& givenFamilies() {
    static std::optional<QStringList> families;
    return families;
}

} // namespace

QStringList installedFamilies() {
    if (givenFamilies()) return *givenFamilies();
    // The database is read once, on the first call made without an override; families installed
    // later are not seen.
    static const QStringList families = QFontDatabase::families();
    return families;
}

QString family(const QString& name) {
    return FontFaces::family(name, installedFamilies());
}

bool available(const QString& name) {
    return FontFaces::isInstalled(name, installedFamilies());
}

QStringList namedFaces() {
    return {QStringLiteral("Calibri"), QStringLiteral("MS Sans Serif"), QStringLiteral("Tahoma"),
            QStringLiteral("Arial"), QStringLiteral("Courier New")};
}

QStringList missingStandIns(const QStringList& faces) {
    const QStringList installed = installedFamilies();
    QStringList missing;
    for (const QString& face : faces) {
        const QString standIn = FontFaces::standIn(face);
        if (!FontFaces::isInstalled(face, installed) && !missing.contains(standIn)) missing << standIn;
    }
    return missing;
}

QString missingFacesNote() {
    const QStringList missing = missingStandIns();
    if (missing.isEmpty()) return {};
    // Names the fallback only if it is installed itself, so the note never promises a face that is
    // also missing.
    const QString fallback = FontFaces::isInstalled(FontFaces::kFallback, installedFamilies())
                                 ? FontFaces::kFallback
                                 : QStringLiteral("la fuente del sistema");
    return QStringLiteral("%1 %2 (se usa %3).")
        .arg(missing.size() == 1 ? QStringLiteral("Falta la fuente") : QStringLiteral("Faltan las fuentes"),
             missing.join(QStringLiteral(", ")), fallback);
}

InstalledForTests::InstalledForTests(const QStringList& families) {
    // Saving the previous override lets nested objects restore in reverse order, back to the
    // database's list.
    hadPrevious_ = givenFamilies().has_value();
    if (hadPrevious_) previous_ = *givenFamilies();
    givenFamilies() = families;
}

InstalledForTests::~InstalledForTests() {
    if (hadPrevious_)
        givenFamilies() = previous_;
    else
        givenFamilies().reset();
}

} // namespace FontLookup
