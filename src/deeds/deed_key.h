#pragma once
// The key of a deed header (PERCABE) and the three orders in which its six
// fields travel between the parts of the program:
//   table order      agent, protocol, number, year, bis, sequence  (PERCABE, IPERCABE)
//   procedure order  agent, year, bis, number, protocol, sequence  (the deed procedures)
//   check order      agent, protocol, year, number, bis, sequence  (the key check)
// Building a key through the named constructor of the order at hand keeps the
// fields from being swapped by position.

#include "core/texts.h"

#include <QString>
#include <QVariantList>
#include <QtGlobal>

struct DeedKey {
    QString agent;       // MaeAgente, text 10
    QString protocol;    // PCabEsPro: "A" or "B" (own register), "E" (other jurisdiction)
    qint32 number = 0;   // PCabEsNro
    qint16 year = 0;     // PCabEsAno
    qint16 bis = 0;      // PCabEsBis, 0 for an ordinary deed
    qint16 sequence = 0; // PCabEsSec, the declaration sequence the deed was entered for

    static DeedKey inTableOrder(const QString& agent, const QString& protocol, qint32 number, qint16 year,
                                qint16 bis, qint16 sequence) {
        return DeedKey{agent, protocol, number, year, bis, sequence};
    }
    static DeedKey inProcedureOrder(const QString& agent, qint16 year, qint16 bis, qint32 number,
                                    const QString& protocol, qint16 sequence) {
        return DeedKey{agent, protocol, number, year, bis, sequence};
    }
    static DeedKey inCheckOrder(const QString& agent, const QString& protocol, qint16 year, qint32 number,
                                qint16 bis, qint16 sequence) {
        return DeedKey{agent, protocol, number, year, bis, sequence};
    }

    // Key equality: all six fields equal; agent and protocol compared exactly
    // (case kept) after trailing blanks are removed from both sides.
    friend bool operator==(const DeedKey& a, const DeedKey& b);

    // The six fields in table order, as the key of IPERCABE and as the bound
    // parameters ?1..?6 of the deed-key condition of the register's statements.
    QVariantList values() const { return {agent, protocol, number, year, bis, sequence}; }

    // Debug text in table order: "0001/A/123/2023/0/0".
    QString toString() const;
};
