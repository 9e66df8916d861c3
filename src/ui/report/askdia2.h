#pragma once
// The parameter dialog: a label and either a text box or a list of three choices per
// row, "OK" (Enter) and "Cancel" (Esc). Sizes are laid out in twips, as designed, at
// 15 twips per pixel; the dialog opens at its own place on the screen, modal over the
// window the user works in (`parent`, else the active window or the main window). A
// numeric or date row takes only the characters its key filter lets through: no paste.

#include "drawing/qz_askm_mod.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qz_askm_mod {
// Makes the dialog below the runner of every question (start-up).
void installDialog();
} // namespace qz_askm_mod

class AskDia2 : public QDialog {
    Q_OBJECT
public:
    explicit AskDia2(QWidget* parent = nullptr);

    // Lays out the rows under `caption` (one call per dialog).
    void build(const QString& caption, const QList<qz_askm_mod::AskRow>& rows);
    // Per row: the chosen item ("0".."2", "-1" for none) of a choice row, the text of a free row.
    QStringList answers() const;
    // Tells this dialog apart from other windows: "QZ_ASK", the caption's first eight
    // characters and the row count.
    QString key() const { return objectName(); }

    int rowCount() const { return int(rows_.size()); }
    QLabel* AskLabel(int i) const { return labels_.value(i); }
    QLineEdit* AskTBox(int i) const { return boxes_.value(i); }
    QComboBox* AskCombo(int i) const { return combos_.value(i); }
    QPushButton* AskBtn(int i) const { return i == 0 ? ok_ : cancel_; }

    // The key filter of a free row: the character that goes into the box, or a null
    // character when the key is dropped. Control keys are not filtered.
    static QChar filterKey(int type, const QString& picture, int maxLength, QChar key);

    // Twips per pixel of the dialog's layout.
    static constexpr int kTwipsPerPixel = 15;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<qz_askm_mod::AskRow> rows_;
    QList<QLabel*> labels_;
    QList<QLineEdit*> boxes_;
    QList<QComboBox*> combos_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
