# Checks that no file under src/ outside src/data/ begins, commits or rolls back a
# transaction (the test transactions_in_data): every change of the database goes through
# the data layer's one unit of work, db::runWriteStep. A file outside src/data/ may not
#   include data/transaction.h, the data layer's own transactions;
#   name db::Transaction or qz_stdfu_mod::BeginWithRetry;
#   hold a text that begins with a statement of a transaction (BEGIN, COMMIT, END,
#   ROLLBACK, SAVEPOINT, RELEASE), in any case.
#
#   cmake -DSOURCE_DIR=<checkout> -P check_transactions.cmake

if(NOT IS_DIRECTORY "${SOURCE_DIR}/src/data")
  message(FATAL_ERROR "check_transactions: SOURCE_DIR is not a checkout: '${SOURCE_DIR}'")
endif()

set(word_before "(^|[^A-Za-z0-9_])")
set(word_after "([^A-Za-z0-9_]|$)")
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
set(faults "")
set(checked 0)
foreach(file ${files})
  if(file MATCHES "^data/")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS ${SOURCE_DIR}/src/${file} lines)
  foreach(line IN LISTS lines)
    string(TOUPPER "${line}" upper)
    set(why "")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]data/transaction\\.h[\">]")
      set(why "includes the data layer's own transactions")
    elseif(line MATCHES "${word_before}(Transaction|BeginWithRetry)${word_after}")
      set(why "names a transaction of the data layer")
    elseif(upper MATCHES "\"[ \t]*(BEGIN|COMMIT|END|ROLLBACK|SAVEPOINT|RELEASE)([ \t;\"]|$)")
      set(why "runs a statement of a transaction")
    endif()
    if(why)
      string(STRIP "${line}" shown)
      string(REPLACE ";" "," shown "${shown}")
      list(APPEND faults "src/${file} ${why}: ${shown}")
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "check_transactions: no file outside src/data found under ${SOURCE_DIR}/src")
endif()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Transactions outside src/data (write through db::runWriteStep):\n${text}")
endif()
message(STATUS "check_transactions: ${checked} files outside src/data begin, commit and roll back no transaction")
