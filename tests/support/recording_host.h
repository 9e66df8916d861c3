#pragma once
// A procedure host for tests: answers the file questions from a script (nothing scripted:
// the user gives up) and records what the procedure told it, in order.

#include "core/procedure_host.h"

#include <QStringList>

namespace support {

class RecordingHost : public ProcedureHost {
public:
    QStringList files; // the files chosen, one per question
    QList<OpenFileQuestion> questions;
    // "file?", "busy", "idle" and "steps" (a run of progress), in the order told.
    QStringList told;
    int steps = 0;
    int lastDone = 0, lastTotal = 0;

    std::optional<QString> openFile(const OpenFileQuestion& question) override {
        questions << question;
        told << QStringLiteral("file?");
        if (files.isEmpty()) return std::nullopt;
        return files.takeFirst();
    }
    void busy(bool on) override {
        const QString word = on ? QStringLiteral("busy") : QStringLiteral("idle");
        if (told.isEmpty() || told.last() != word) told << word;
    }
    void progress(int done, int total) override {
        ++steps;
        lastDone = done;
        lastTotal = total;
        if (told.isEmpty() || told.last() != QStringLiteral("steps")) told << QStringLiteral("steps");
    }
};

} // namespace support
