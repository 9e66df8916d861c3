#pragma once
// The operation panels that other subsystems open by name. The program's start-up calls
// registerObjects() once, with the other subsystems' own. Every argument by reference:
//
//   "WNUEVAOPERA"       (QString agent, qint16 deedYear, qint16 bis, qint32 deedNumber,
//                        QString protocol, qint16 sequence, QzDate deedDate, QString realEstateText)
//                       a new operation line of a deed of the own register
//   "WNUEVAOPERAEXTRA"  (the same) a new operation line of a deed of another jurisdiction
//   "WVISUALIZAOPERA"   (QString agent, qint16 deedYear, qint16 bis, qint32 deedNumber,
//                        QString protocol, qint16 sequence, qint32 lineNumber, QzDate deedDate)
//                       the view of a stored line
//   "WPERCIBE"          (qint16 accepted, QString answer, qint16 reason, qint32 number,
//                        qint16 year, Money amount, Money lineTax) the collection question

namespace operations {
void registerObjects();
} // namespace operations
