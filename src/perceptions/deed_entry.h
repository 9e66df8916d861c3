#pragma once
// The rules of the deed entry panels that read the database or decide on a deed before
// its header is written: what the first operation of a deed needs, the header values a
// reopened deed shows, and whether a deed holds a live collection certificate. No user
// interface here.

#include "core/qzdate.h"
#include "data/database.h"
#include "deeds/deed_key.h"
#include "deeds/deed_store.h"

#include <QString>

#include <optional>

namespace deed_entry {

// Why the first operation of a deed cannot be added yet (a message for the user), or an
// empty text. The deed date is needed: the lines take the rates of its year. A deed of
// another jurisdiction also needs its number and a four-digit year (its certificate is
// numbered for that year).
QString firstAddRefusal(const QzDate& date, const DeedKey& key);

// The stored header of a deed, which a reopened deed shows; nothing when the deed has no
// header or, with `error` set, when it cannot be read.
std::optional<deed_store::DeedHeaderRow> readHeader(const DeedKey& key, db::Error& error);

// True when a collection certificate of the deed (any certificate row carrying its key)
// is not annulled; nothing, with `error` set, when the certificates cannot be read.
std::optional<bool> hasLiveCertificate(const DeedKey& key, db::Error& error);

} // namespace deed_entry
