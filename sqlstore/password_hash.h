// Password hashing of the SQL catalog's users.
//
// The user table keeps a salted Argon2id hash (libsodium crypto_pwhash_str) in
// place of each password. Catalogs written by older versions kept the password
// itself; such a value is recognised by not being a hash, checked once as
// clear text, and replaced by a hash on that successful login (the caller
// writes the new hash).
//
// Thread: any; libsodium is initialised on first use.
//
// Invariants:
//  (1) No function here logs, returns or keeps a password; only hashes leave.
//  (2) A stored value that starts with the Argon2 hash prefix is only ever
//      checked as a hash, never as clear text.
#ifndef SQLSTORE_PASSWORD_HASH_H
#define SQLSTORE_PASSWORD_HASH_H

#include <string>

namespace sqlpw {

enum class Check {
    kMismatch,        // the password does not check
    kMatch,           // checks against a stored hash
    kClearTextMatch,  // equals a stored clear-text password: store a hash now
};

// The hash of a UTF-8 password, or the empty text when libsodium cannot make
// one (no memory for the hash's work area).
std::string Hash(const std::string& password);

// Whether a stored value is a hash made by Hash.
bool IsHash(const std::string& stored);

// Checks a password against a stored value; compared exactly (case included).
Check Verify(const std::string& stored, const std::string& password);

}  // namespace sqlpw

#endif  // SQLSTORE_PASSWORD_HASH_H
