// Password hashes of the SQL catalog's users.
#include "sqlstore/password_hash.h"

#include <gtest/gtest.h>

namespace {

// Checks hashing and verification of passwords: Hash gives a new salted text for each call, and
// Verify compares a given password with a stored value that is either such a hash or plain text
// from before. Verify's answer tells the two kinds of match apart, and case and trailing blanks
// count.
TEST(PasswordHash, HashesAreSaltedAndCheckExactly) {
    std::string hash = sqlpw::Hash("s3cret Pass");
    ASSERT_TRUE(sqlpw::IsHash(hash)) << hash;
    EXPECT_EQ(std::string::npos, hash.find("s3cret"));
    EXPECT_NE(hash, sqlpw::Hash("s3cret Pass"));  // a new salt each time
    // The last row offers the stored hash itself as the password: knowing the stored value must
    // not be enough to match.
    const struct {
        const char* given;
        sqlpw::Check result;
    } cases[] = {
        {"s3cret Pass", sqlpw::Check::kMatch},
        {"s3cret pass", sqlpw::Check::kMismatch},
        {"S3CRET PASS", sqlpw::Check::kMismatch},
        {"s3cret Pass ", sqlpw::Check::kMismatch},
        {"", sqlpw::Check::kMismatch},
        {hash.c_str(), sqlpw::Check::kMismatch},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, sqlpw::Verify(hash, c.given)) << c.given;

    // An empty password is hashed like any other and matches only an empty one.
    std::string empty = sqlpw::Hash("");
    EXPECT_EQ(sqlpw::Check::kMatch, sqlpw::Verify(empty, ""));
    EXPECT_EQ(sqlpw::Check::kMismatch, sqlpw::Verify(empty, " "));
}

TEST(PasswordHash, OlderClearTextIsCheckedOnceAsText) {
    // An empty stored value counts as plain text, so it matches an empty password and nothing
    // else.
    const struct {
        const char* stored;
        const char* given;
        sqlpw::Check result;
    } cases[] = {
        {"letmein", "letmein", sqlpw::Check::kClearTextMatch},
        {"letmein", "LETMEIN", sqlpw::Check::kMismatch},
        {"letmein", "letmein2", sqlpw::Check::kMismatch},
        {"", "", sqlpw::Check::kClearTextMatch},
        {"", "x", sqlpw::Check::kMismatch},
        // A value shaped like a hash is never compared as text.
        {"$argon2id$v=19$broken", "$argon2id$v=19$broken", sqlpw::Check::kMismatch},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, sqlpw::Verify(c.stored, c.given)) << c.stored << " / " << c.given;
}

}  // namespace
