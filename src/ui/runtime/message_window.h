#pragma once
// The user-interface side of the message and beep services: message boxes as windows with
// the buttons, icon and default button of their style, and the two-button message form
// QZ_MsgBox. Start-up installs them; tests keep the scripted service.

#include "core/messages.h"

#include <QDialog>

class QLabel;
class QPushButton;

// Shows every box as a QMessageBox: the buttons of style & 7, the icon of style & 0x70,
// the default button of 256/512; Esc answers Cancel (or the single/last button).
class WindowMessages : public Msg::Service {
public:
    int show(const QString& text, int style, const QString& title) override;
};

// The width a window needs for `title` to show whole in the title bar of its frame: the
// title in the title bar's font, bold, with room for the frame's icon, its buttons and its
// margins. Every message box is at least that wide.
int titleBarWidth(const QString& title, const QWidget* window);

// Installs the window message service and the system beep as the sound of Beep.
void installWindowServices();

// A small two-button message form: the label M, the cancel button CM1 index 0 (Esc) and
// the default button CM1 index 1 (Enter). It opens centred across the screen with its
// bottom edge 500 twips above the bottom of the screen; a click stores "0" or "1" in its
// tag and hides the form (it is not destroyed, so the tag stays readable). A title wider
// than the form widens it.
class QZ_MsgBox : public QDialog {
    Q_OBJECT
public:
    explicit QZ_MsgBox(QWidget* parent = nullptr);
    QLabel* M() const { return label_; }
    QPushButton* CM1(int index) const { return buttons_[index == 0 ? 0 : 1]; }
    QString tag() const { return tag_; }
    // Places the form as on load (bottom of the screen, centred across).
    void Form_Load();
    void CM1_Click(int index);
    // Esc presses the cancel button.
    void reject() override { CM1_Click(0); }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The designed size, or wider for the title.
    void fitTitle();
    QLabel* label_ = nullptr;
    QPushButton* buttons_[2];
    QString tag_;
};
