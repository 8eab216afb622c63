// Argon2id password hashes through libsodium.
#include "sqlstore/password_hash.h"

#include <sodium.h>

#include <cstring>

namespace sqlpw {
namespace {

bool Ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Interactive limits: about a tenth of a second and 64 MiB per login.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

// Constant-time comparison of two clear texts of possibly different length.
bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    return a.empty() || sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

std::string Hash(const std::string& password) {
    if (!Ready()) return std::string();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), kOpsLimit, kMemLimit) != 0)
        return std::string();
    std::string hash(out);
    sodium_memzero(out, sizeof out);
    return hash;
}

bool IsHash(const std::string& stored) {
    return stored.rfind("$argon2id$", 0) == 0 || stored.rfind("$argon2i$", 0) == 0;
}

Check Verify(const std::string& stored, const std::string& password) {
    if (IsHash(stored)) {
        if (!Ready()) return Check::kMismatch;
        return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0
                   ? Check::kMatch
                   : Check::kMismatch;
    }
    return SameText(stored, password) ? Check::kClearTextMatch : Check::kMismatch;
}

}  // namespace sqlpw
