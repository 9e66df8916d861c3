#pragma once
// What a procedure started by the user needs from the user interface, without knowing of
// any window: a file the user chooses, and a way to let the user follow a long walk. The
// panel or menu entry that starts the procedure gives it a host: the interface's own shows
// the file dialog, the hourglass and repaints the windows now and then; silent() has no user.
// Messages and questions go through Msg (messages.h).

#include <QString>
#include <optional>

struct OpenFileQuestion {
    QString title;
    QString folder;    // the folder the dialog opens on, as the program writes it ("C:\NOVAL")
    QString extension; // the extension offered first ("TXT"); all files are offered too
};

class ProcedureHost {
public:
    virtual ~ProcedureHost() = default;
    // The file the user chose to open, as chosen; nothing when they gave up.
    virtual std::optional<QString> openFile(const OpenFileQuestion& question) = 0;
    // The long work starts (the hourglass shows) or ends or stops to tell the user something.
    virtual void busy(bool on) = 0;
    // The work went on: `done` steps of `total` (0 when not known). Called at every step;
    // the host decides how often the user sees it.
    virtual void progress(int done, int total) = 0;

    // No user: no file is chosen and nothing is shown.
    static ProcedureHost& silent();
};
