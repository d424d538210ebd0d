/*
 * Makes and verifies the stored form of passwords with OpenSSL. Make draws a fresh salt, derives
 * the hash and joins marker, iteration count, salt and hash into one text. Matches looks for the
 * marker and either derives the hash again from the stored fields or compares with a plain-text
 * value. As the iteration count is stored with each password, a new default leaves existing values
 * verifiable.
 */
#include "PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <vector>

#include "datastore/PaddedText.h"

namespace {

constexpr char kMarker[] = "$pbkdf2-sha256$";
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

std::string toBase64(const unsigned char* bytes, int size)
{
    // Base64 turns each started group of 3 bytes into 4 characters: 16 bytes give 24, 32 give 44.
    // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator.
    std::string text(static_cast<std::size_t>(4 * ((size + 2) / 3)), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes, size);
    text.resize(static_cast<std::size_t>(written));
    return text;
}

bool fromBase64(const std::string& text, std::vector<unsigned char>& bytes)
{
    if (text.empty() || text.size() % 4 != 0)
        return false;
    bytes.assign(text.size() / 4 * 3, 0);
    const int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (decoded < 0)
        return false;
    // EVP_DecodeBlock counts the padding as zero bytes; drop them.
    std::size_t size = static_cast<std::size_t>(decoded);
    // A 16-byte salt has 24 characters ending in "==": 18 decoded bytes less 2 leave 16.
    for (std::size_t i = text.size(); i > 0 && text[i - 1] == '=' && size > 0; --i)
        --size;
    bytes.resize(size);
    return true;
}

bool derive(const std::string& password, const unsigned char* salt, int saltSize, int iterations, unsigned char* out,
            int outSize)
{
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, saltSize, iterations,
                             EVP_sha256(), outSize, out)
           == 1;
}

bool equalInConstantTime(const unsigned char* a, const unsigned char* b, std::size_t size)
{
    // The time taken does not depend on where the first difference lies, unlike with memcmp.
    return CRYPTO_memcmp(a, b, size) == 0;
}

bool matchesHashed(const std::string& stored, const std::string& typed)
{
    // "$pbkdf2-sha256$" iterations "$" salt "$" hash
    const std::string rest = stored.substr(sizeof kMarker - 1);
    const std::size_t first = rest.find('$');
    if (first == std::string::npos)
        return false;
    const std::size_t second = rest.find('$', first + 1);
    // Exactly two '$' may follow the marker; base64 never contains one, so a third means a
    // malformed value.
    if (second == std::string::npos || rest.find('$', second + 1) != std::string::npos)
        return false;
    int iterations = 0;
    const auto parsed = std::from_chars(rest.data(), rest.data() + first, iterations);
    // The number has to fill the whole field, so "1000x" is refused; digits too many for an int
    // set ec. The range check comes before any derivation, whose cost grows with the count.
    if (parsed.ec != std::errc() || parsed.ptr != rest.data() + first || iterations < 1
        || iterations > PasswordHash::kMaxIterations)
        return false;
    std::vector<unsigned char> salt;
    std::vector<unsigned char> expected;
    // The hash length must match because the comparison below reads kHashBytes from both buffers.
    if (!fromBase64(rest.substr(first + 1, second - first - 1), salt) || !fromBase64(rest.substr(second + 1), expected)
        || salt.empty() || expected.size() != static_cast<std::size_t>(kHashBytes))
        return false;
    unsigned char actual[kHashBytes];
    if (!derive(typed, salt.data(), static_cast<int>(salt.size()), iterations, actual, kHashBytes))
        return false;
    return equalInConstantTime(actual, expected.data(), kHashBytes);
}

} // namespace

std::string PasswordHash::Make(const std::string& password, int iterations)
{
    // The same range is checked on verification, so no value is made that Matches would refuse for
    // its count.
    if (iterations < 1 || iterations > kMaxIterations)
        return {};
    unsigned char salt[kSaltBytes];
    unsigned char hash[kHashBytes];
    if (RAND_bytes(salt, kSaltBytes) != 1 || !derive(password, salt, kSaltBytes, iterations, hash, kHashBytes))
        return {};
    return std::string(kMarker) + std::to_string(iterations) + "$" + toBase64(salt, kSaltBytes) + "$"
           + toBase64(hash, kHashBytes);
}

bool PasswordHash::IsHashed(const std::string& stored) { return stored.rfind(kMarker, 0) == 0; }

bool PasswordHash::Matches(const std::string& stored, const std::string& typed)
{
    if (IsHashed(stored))
        return matchesHashed(stored, typed);
    const std::string plain = WithoutBlanksAndLineFeeds(stored);
    // Sizes are compared first, since the byte comparison reads plain.size() bytes from both
    // texts.
    return plain.size() == typed.size()
           && equalInConstantTime(reinterpret_cast<const unsigned char*>(plain.data()),
                                  reinterpret_cast<const unsigned char*>(typed.data()), plain.size());
}
