#pragma once
// The fonts the program draws with: the faces the designs name (Calibri, MS Sans Serif,
// Courier New...) mapped to the free faces of the same metrics (FontFaces), over the
// families this machine has. Panels, dialogs and printed documents all look their faces
// up here, so one list of installed families decides everywhere; a test can say which
// families are installed.

#include <QString>
#include <QStringList>

namespace FontLookup {

// The families installed: the font database's, or those a test gave.
QStringList installedFamilies();

// The installed family that stands for `name` (FontFaces::family): "Carlito" for
// "Calibri", "Liberation Sans" for "Tahoma"...; "DejaVu Sans" when it is not installed.
QString family(const QString& name);
// True when `name` or the face that stands for it is installed.
bool available(const QString& name);

// The faces the program's panels and forms name.
QStringList namedFaces();
// The stand-ins of `faces` that are not installed, each once, in the order of `faces`
// ("Carlito" when Calibri's stand-in is missing).
QStringList missingStandIns(const QStringList& faces = namedFaces());
// The start's note on missing faces ("Falta la fuente Carlito (se usa DejaVu Sans)."); empty
// when none is missing.
QString missingFacesNote();

// While it lives, the lookup takes `families` as the installed ones (a machine without
// Carlito, say); the font database's come back when it goes.
class InstalledForTests {
public:
    explicit InstalledForTests(const QStringList& families);
    ~InstalledForTests();
    InstalledForTests(const InstalledForTests&) = delete;
    InstalledForTests& operator=(const InstalledForTests&) = delete;

private:
    QStringList previous_;
    bool hadPrevious_ = false;
};

} // namespace FontLookup
