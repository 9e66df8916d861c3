#pragma once
// What a deed procedure that writes tells its caller. The procedures show no
// message of their own for a failed write (the one message of the register is
// "No tiene Operaciones Grabadas!"); the caller decides what to show. Numbers and
// texts are those of the error mapper: 3022 "Ya existe el registro" for a key
// that is taken, 3021 when the header to change does not exist, 3260 when another
// user held the database for writing past the wait (the user was already told
// then, by the wait itself).

#include "data/database.h"

#include <QString>

struct DeedWriteState {
    int flag = 0;   // 0: the change was made; 1: it was refused and nothing changed
    int number = 0; // why it was refused
    QString text;   // the message for the user

    bool ok() const { return flag == 0; }

    static DeedWriteState done() { return {}; }
    static DeedWriteState from(const db::Error& e) {
        if (!e) return {};
        return {1, e.number, e.text.isEmpty() ? db::errorText(e.number) : e.text};
    }
    static DeedWriteState refused(int number) { return {1, number, db::errorText(number)}; }
};
