#pragma once
// What a procedure that writes tells its caller, and the one write transaction in
// which a step of several rows (or a number taken and stored) runs.
//
// Procedures show no message of their own for a failed write; the caller decides
// what to show (reportWriteFailure shows it through the error mapper). Numbers and
// texts are those of the error mapper: 3022 "Ya existe el registro" for a key that is
// taken, 3260 when another user held the database for writing past the wait (the
// user was already told then, by the wait itself); numbers from 1001 to 1200 are the
// program's own refusals, shown with their text alone.

#include "data/database.h"

#include <QString>
#include <functional>

namespace db {

struct WriteState {
    int flag = 0;   // 0: the change was made; 1: it was refused and nothing changed
    int number = 0; // why it was refused
    QString text;   // the message for the user

    bool ok() const { return flag == 0; }

    static WriteState done() { return {}; }
    static WriteState from(const Error& e) {
        if (!e) return {};
        return {1, e.number, e.text.isEmpty() ? errorText(e.number) : e.text};
    }
    static WriteState refused(int number) { return {1, number, errorText(number)}; }
    // A refusal of the program's own (a number from 1001 to 1200) with its message.
    static WriteState refused(int number, const QString& text) { return {1, number, text}; }
};

// Runs `step` in one write transaction on `d`, started as soon as no other user
// holds the data for writing (qz_stdfu_mod::BeginWithRetry: the interface keeps
// running meanwhile, and at the bound the user is told and 3260 comes back).
// Commits when the step succeeds; otherwise nothing of it is kept.
using WriteStep = std::function<WriteState(Database& d)>;
WriteState runWriteStep(Database& d, const WriteStep& step);
// The same on the application database.
WriteState runWriteStep(const WriteStep& step);

// Shows a refused write through the error mapper (QZ_LOCFU_MOD::HandleError), except
// a wait that reached its bound (3260), which told the user already. Nothing for a
// write that was made.
void reportWriteFailure(const WriteState& state);

} // namespace db
