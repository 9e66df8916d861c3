#pragma once
// Hands documents, links and folders to the desktop and runs child processes.
// A panel or procedure that needs it keeps its own instance.

#include <QString>
#include <functional>

class QUrl;

class clsQZShell {
public:
    // Opens a folder in the desktop's file manager. Always 0.
    int QZExploreFolder(const QString& folder, qintptr ownerWindow = 0);
    // Opens a document or web link; -1 (and nothing opened) when the document does not exist.
    int QZOpenDoc(const QString& document, qintptr ownerWindow = 0);
    // Modal flag with a numeric value other than 0: runs `text` as a command line and waits for
    // its end. Otherwise opens `text` (document, mailto: or web link) without waiting. Always 0.
    int QZShellApp(const QString& text, const QString& modalFlag, qintptr ownerWindow = 0);
    // Hands a document to the desktop for printing (opened: there is no print verb here). Always 0.
    int QZPrintDoc(const QString& document, qintptr ownerWindow = 0);
    // Starts the command line and waits for its end with the user interface running.
    // 0 when the process ran to its end, else the system's error code (2: not found).
    int QZShellModal(const QString& commandLine);

    // What actually opens a URL on the desktop. Tests replace it; the default is
    // QDesktopServices::openUrl.
    using Opener = std::function<bool(const QUrl&)>;
    static void setOpener(Opener opener);
};

namespace qz_stdfu_mod {
// Runs `program` with one argument and waits for its end (user interface running). Always 0.
int ShellAndWait(const QString& program, const QString& argument);
} // namespace qz_stdfu_mod
