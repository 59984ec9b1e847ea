#include "core/Lv2StateString.h"

#include "engine/model/PatchDocument.h"

#include <cstdint>
#include <string_view>

namespace vantiro::lv2
{
namespace
{
/** The toolkit's own base-64 alphabet (MemoryBlock::toBase64Encoding), not RFC 4648's. */
constexpr std::string_view base64Alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
constexpr std::size_t maximumCountDigits = 10;

constexpr std::size_t charactersFor (std::uint64_t byteCount) noexcept { return (std::size_t) ((byteCount * 8 + 5) / 6); }

/** The byte count in front of the dot; more than maximumStateBytes() when it is no plain count. */
std::uint64_t parseCount (std::string_view digits) noexcept
{
    constexpr auto refused = std::uint64_t { 1 } << 62;

    if (digits.empty() || digits.size() > maximumCountDigits)
        return refused;

    std::uint64_t count = 0;

    for (const auto c : digits)
    {
        if (c < '0' || c > '9')
            return refused;

        count = count * 10 + (std::uint64_t) (c - '0');
    }

    return count;
}
} // namespace

std::size_t maximumStateBytes() noexcept { return (std::size_t) patch::maximumDocumentBytes + 8; }

bool isWellFormedStateString (const char* text, std::size_t size) noexcept
{
    if (text == nullptr)
        return false;

    // The toolkit reads the text up to its first null, as a C string.
    const std::string_view given (text, size);
    const auto content = given.substr (0, given.find ('\0'));
    const auto dot = content.find ('.');

    if (dot == std::string_view::npos)
        return false;

    const auto count = parseCount (content.substr (0, dot));
    const auto encoded = content.substr (dot + 1);

    return count <= maximumStateBytes() && encoded.size() == charactersFor (count) && encoded.find_first_not_of (base64Alphabet) == std::string_view::npos;
}
} // namespace vantiro::lv2
