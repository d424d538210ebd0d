#pragma once
// The stored form of user passwords: PBKDF2-HMAC-SHA-256 with a random salt per password,
// written as "$pbkdf2-sha256$<iterations>$<salt>$<hash>" (salt and hash in base64). The
// prefix "$pbkdf2-sha256$" marks the form; no password made of letters and digits begins with
// it, so any other stored value is a password kept in plain text by an older database.
#include <string>

class PasswordHash {
public:
    static constexpr int kDefaultIterations = 310000;
    // Verification accepts no more than this, so a damaged row cannot stall the login.
    static constexpr int kMaxIterations = 5000000;

    // The stored form of a password; empty when no random salt could be had.
    static std::string Make(const std::string& password, int iterations = kDefaultIterations);
    static bool IsHashed(const std::string& stored);
    // Whether a typed password matches a stored one. A plain-text value matches after every
    // blank and line feed is removed from it; the typed text is compared as typed.
    static bool Matches(const std::string& stored, const std::string& typed);
};
