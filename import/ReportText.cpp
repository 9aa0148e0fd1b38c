#include "ReportText.h"

#include "Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

const char* const invalidToken = "not well-formed (invalid token)";

// Characters XML has a place for: tab, line feed, carriage return and everything from the
// blank up, except the surrogate halves and the two non-characters at the end of the first
// plane.
bool XmlCharacter(unsigned long code)
{
    if (code < 0x20)
        return code == 0x9 || code == 0xA || code == 0xD;
    if (code < 0xD800)
        return true;
    if (code < 0xE000)
        return false;
    if (code < 0x10000)
        return code != 0xFFFE && code != 0xFFFF;
    return code <= 0x10FFFF;
}

// The length of the well-formed UTF-8 sequence of an XML character at `p`, 0 when there is
// none. ASCII is by far the most common case and is answered first.
std::size_t Utf8Character(const unsigned char* p, const unsigned char* end)
{
    const unsigned char lead = *p;
    if (lead < 0x80)
        return lead >= 0x20 || lead == '\n' || lead == '\t' || lead == '\r' ? 1 : 0;
    std::size_t length;
    unsigned long code;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07;
    else
        return 0;
    if (static_cast<std::size_t>(end - p) < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i)
    {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    // Longer than needed (overlong) or not a character XML allows.
    const unsigned long least = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
    return code >= least && XmlCharacter(code) ? length : 0;
}

enum class Encoding
{
    Utf8,
    Latin1,
    Utf16Le,
    Utf16Be,
    Utf32Le,
    Utf32Be
};

bool StartsWithBytes(const char* data, std::size_t size, const char* bytes, std::size_t count)
{
    return size >= count && std::memcmp(data, bytes, count) == 0;
}

// The Latin-1 declarations the reader has always honoured, in any case.
bool DeclaresLatin1(const char* data, std::size_t size)
{
    if (!StartsWithBytes(data, size, "<?xml", 5))
        return false;
    const char* end = static_cast<const char*>(std::memchr(data, '>', size));
    const std::string declaration(data, end ? end : data + std::min<std::size_t>(size, 200));
    const std::size_t key = declaration.find("encoding");
    if (key == std::string::npos)
        return false;
    const std::size_t quote = declaration.find_first_of("'\"", key);
    if (quote == std::string::npos)
        return false;
    const std::size_t close = declaration.find(declaration[quote], quote + 1);
    std::string name = declaration.substr(quote + 1, close == std::string::npos ? 0 : close - quote - 1);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name == "iso-8859-1" || name == "latin1";
}

// How the file spells its characters: a byte order mark, the first characters of a
// declaration in a wide encoding, or else 8-bit text that is UTF-8 unless it says Latin-1.
Encoding Detect(const char* data, std::size_t size, std::size_t& skip)
{
    skip = 0;
    const struct
    {
        const char* bytes;
        std::size_t count;
        Encoding encoding;
        bool mark;
    } signs[] = {
        {"\xEF\xBB\xBF", 3, Encoding::Utf8, true},        {"\x00\x00\xFE\xFF", 4, Encoding::Utf32Be, true},
        {"\xFF\xFE\x00\x00", 4, Encoding::Utf32Le, true}, {"\xFE\xFF", 2, Encoding::Utf16Be, true},
        {"\xFF\xFE", 2, Encoding::Utf16Le, true},         {"\x00\x00\x00<", 4, Encoding::Utf32Be, false},
        {"<\x00\x00\x00", 4, Encoding::Utf32Le, false},   {"\x00<\x00?", 4, Encoding::Utf16Be, false},
        {"<\x00?\x00", 4, Encoding::Utf16Le, false},
    };
    for (const auto& sign : signs)
    {
        if (StartsWithBytes(data, size, sign.bytes, sign.count))
        {
            skip = sign.mark ? sign.count : 0;
            return sign.encoding;
        }
    }
    return DeclaresLatin1(data, size) ? Encoding::Latin1 : Encoding::Utf8;
}

bool NameStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool NameCharacter(char c)
{
    return NameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

// Walks the markup of a UTF-8 report for the references the reader would get wrong. It knows
// just enough of XML to tell text and attribute values from comments, CDATA sections,
// processing instructions and the document type; what is malformed otherwise is left to the
// reader.
class MarkupCheck
{
public:
    MarkupCheck(const char* data, std::size_t size) : data_(data), size_(size) {}

    /// True when nothing is wrong; otherwise `reason` and `offset` say what and where.
    bool Run()
    {
        std::size_t i = 0;
        while (i < size_)
        {
            const char c = data_[i];
            if (c == '&')
            {
                if (!Reference(i))
                    return false;
                ++i;
            }
            else if (c == '<')
            {
                if (!Markup(i))
                    return false;
            }
            else
                ++i;
        }
        return true;
    }

    std::string reason;
    std::size_t offset = 0;

private:
    bool At(std::size_t i, const char* text) const
    {
        const std::size_t length = std::strlen(text);
        return i + length <= size_ && std::memcmp(data_ + i, text, length) == 0;
    }

    // The position after the next `end` from `i`, or the end of the text.
    std::size_t After(std::size_t i, const char* end) const
    {
        const std::size_t length = std::strlen(end);
        for (; i + length <= size_; ++i)
            if (std::memcmp(data_ + i, end, length) == 0)
                return i + length;
        return size_;
    }

    bool Fail(const std::string& why, std::size_t at)
    {
        reason = why;
        offset = at;
        return false;
    }

    // Moves `i` past the construct that starts with '<' at `i`.
    bool Markup(std::size_t& i)
    {
        if (At(i, "<!--"))
            i = After(i + 4, "-->");
        else if (At(i, "<![CDATA["))
            i = After(i + 9, "]]>");
        else if (At(i, "<?"))
            i = After(i + 2, "?>");
        else if (At(i, "<!DOCTYPE"))
            i = DocumentType(i + 9);
        else
        {
            // A tag: references may sit in its quoted attribute values.
            ++i;
            while (i < size_ && data_[i] != '>' && data_[i] != '<')
            {
                const char quote = data_[i];
                if (quote != '"' && quote != '\'')
                {
                    ++i;
                    continue;
                }
                for (++i; i < size_ && data_[i] != quote && data_[i] != '<'; ++i)
                    if (data_[i] == '&' && !Reference(i))
                        return false;
                if (i < size_ && data_[i] == quote)
                    ++i;
            }
            if (i < size_ && data_[i] == '>')
                ++i;
        }
        return true;
    }

    // Skips the document type declaration, noting it and the general entities its internal
    // part declares; returns the position after it.
    std::size_t DocumentType(std::size_t i)
    {
        hasDocumentType_ = true;
        bool inside = false;
        while (i < size_)
        {
            const char c = data_[i];
            if (c == '"' || c == '\'')
            {
                const char* close = static_cast<const char*>(std::memchr(data_ + i + 1, c, size_ - i - 1));
                i = close ? static_cast<std::size_t>(close - data_) + 1 : size_;
            }
            else if (At(i, "<!--"))
                i = After(i + 4, "-->");
            else if (At(i, "<?"))
                i = After(i + 2, "?>");
            else if (inside && At(i, "<!ENTITY"))
            {
                i += 8;
                while (i < size_ && std::isspace(static_cast<unsigned char>(data_[i])))
                    ++i;
                const std::size_t start = i;
                while (i < size_ && NameCharacter(data_[i]))
                    ++i;
                if (i > start)
                    declared_.emplace(data_ + start, i - start);
            }
            else if (c == '[')
                inside = true, ++i;
            else if (c == ']')
                inside = false, ++i;
            else if (c == '>' && !inside)
                return i + 1;
            else
                ++i;
        }
        return size_;
    }

    // Checks the reference that starts with '&' at `i`; one the reader would keep as
    // literal text because it does not end with ';' is left alone.
    bool Reference(std::size_t i)
    {
        std::size_t j = i + 1;
        if (j < size_ && data_[j] == '#')
        {
            const bool hex = j + 1 < size_ && data_[j + 1] == 'x';
            j += hex ? 2 : 1;
            const std::size_t digits = j;
            unsigned long code = 0;
            for (; j < size_ && std::isxdigit(static_cast<unsigned char>(data_[j])); ++j)
            {
                if (!hex && !std::isdigit(static_cast<unsigned char>(data_[j])))
                    break;
                const unsigned long digit =
                    std::isdigit(static_cast<unsigned char>(data_[j]))
                        ? data_[j] - '0'
                        : (std::tolower(static_cast<unsigned char>(data_[j])) - 'a' + 10);
                code = std::min<unsigned long>(code * (hex ? 16 : 10) + digit, 0x110000);
            }
            if (j == digits || j >= size_ || data_[j] != ';')
                return true;
            return XmlCharacter(code) || Fail("reference to invalid character number", i);
        }
        if (j >= size_ || !NameStart(data_[j]))
            return true;
        const std::size_t start = j;
        while (j < size_ && NameCharacter(data_[j]))
            ++j;
        if (j >= size_ || data_[j] != ';')
            return true;
        const std::string name(data_ + start, j - start);
        static const std::set<std::string> predefined{"lt", "gt", "amp", "apos", "quot"};
        if (predefined.count(name) != 0 || !hasDocumentType_)
            return true;
        if (declared_.count(name) != 0)
            return Fail("reference to the entity '" + name +
                            "' of the document type; reports declare no entities and they are not read",
                        i);
        return Fail("undefined entity '" + name + "'", i);
    }

    const char* data_;
    std::size_t size_;
    bool hasDocumentType_ = false;
    std::set<std::string> declared_;
};

} // namespace

std::string ParseErrorText(const char* reason, int line)
{
    return std::string("XML parsing error: '") + reason + "' at line " + std::to_string(line);
}

ReportText::~ReportText()
{
    Release();
}

void ReportText::Release()
{
    if (data_)
        pugi::get_memory_deallocation_function()(data_);
    data_ = nullptr;
    size_ = capacity_ = 0;
}

bool ReportText::Read(const std::string& path)
{
    Release();
    problem_.clear();
    return Load(path) && MakeUtf8() && CheckMarkup();
}

int OpenReport(const std::string& path, std::string& problem)
{
    // Without O_NONBLOCK a named pipe nobody writes to would keep the open waiting for ever.
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
    {
        problem = "Cannot open file '" + path + "': " + std::strerror(errno) + ".";
        return -1;
    }
    struct stat status
    {
    };
    const bool measured = fstat(file, &status) == 0;
    if (!measured || !S_ISREG(status.st_mode))
    {
        const std::string reason = !measured                 ? std::string(std::strerror(errno)) + "."
                                   : S_ISDIR(status.st_mode) ? "it is a folder, not a regular file."
                                                             : "not a regular file.";
        problem = "Cannot open file '" + path + "': " + reason;
        close(file);
        return -1;
    }
    return file;
}

const char* ReportEncoding(const char* head, std::size_t size, std::size_t& skip)
{
    // A declaration cut off by the end of `head` might still name Latin-1 further on.
    if (StartsWithBytes(head, size, "<?xml", 5) && std::memchr(head, '>', size) == nullptr)
        return nullptr;
    switch (Detect(head, size, skip))
    {
    case Encoding::Utf8:
        return "UTF-8";
    case Encoding::Latin1:
        return "ISO-8859-1";
    case Encoding::Utf16Le:
        return "UTF-16LE";
    case Encoding::Utf16Be:
        return "UTF-16BE";
    default:
        return nullptr;
    }
}

bool ReportText::Load(const std::string& path)
{
    const int file = OpenReport(path, problem_);
    if (file < 0)
        return false;
    struct stat status
    {
    };
    fstat(file, &status);
    capacity_ = static_cast<std::size_t>(status.st_size) + 1;
    data_ = static_cast<char*>(pugi::get_memory_allocation_function()(capacity_));
    bool read = data_ != nullptr;
    while (read)
    {
        if (size_ == capacity_)
        {
            // The file grew since it was measured.
            char* larger = static_cast<char*>(pugi::get_memory_allocation_function()(capacity_ * 2));
            if (!larger)
                break;
            std::memcpy(larger, data_, size_);
            pugi::get_memory_deallocation_function()(data_);
            data_ = larger;
            capacity_ *= 2;
        }
        const ssize_t got = ::read(file, data_ + size_, capacity_ - size_);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            read = got == 0;
            break;
        }
        size_ += static_cast<std::size_t>(got);
    }
    const int error = errno;
    close(file);
    if (!read)
    {
        problem_ = "Cannot open file '" + path + "': " + std::strerror(data_ ? error : ENOMEM) + ".";
        return false;
    }
    return true;
}

bool ReportText::Fail(const char* reason, std::size_t offset)
{
    problem_ = ParseErrorText(reason, LineOf(static_cast<std::ptrdiff_t>(offset)));
    return false;
}

int ReportText::LineOf(std::ptrdiff_t offset) const
{
    const std::size_t end = std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)), size_);
    return 1 + static_cast<int>(std::count(data_, data_ + end, '\n'));
}

bool ReportText::MakeUtf8()
{
    std::size_t skip = 0;
    const Encoding encoding = Detect(data_, size_, skip);
    if (encoding == Encoding::Utf8)
    {
        // Checked in place: nearly every report is UTF-8 and is handed on as it is.
        std::memmove(data_, data_ + skip, size_ - skip);
        size_ -= skip;
        const auto* p = reinterpret_cast<const unsigned char*>(data_);
        const auto* end = p + size_;
        for (const unsigned char* at = p; at < end;)
        {
            const std::size_t length = Utf8Character(at, end);
            if (length == 0)
                return Fail(invalidToken, static_cast<std::size_t>(at - p));
            at += length;
        }
        return true;
    }

    const std::size_t unit = encoding == Encoding::Latin1                                     ? 1
                             : encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be ? 2
                                                                                              : 4;
    const bool bigEndian = encoding == Encoding::Utf16Be || encoding == Encoding::Utf32Be;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data_);
    const auto unitAt = [&](std::size_t i)
    {
        unsigned long value = 0;
        for (std::size_t k = 0; k < unit; ++k)
            value |= static_cast<unsigned long>(bytes[i + k]) << (8 * (bigEndian ? unit - 1 - k : k));
        return value;
    };
    std::string text;
    text.reserve(size_ + size_ / 8);
    for (std::size_t i = skip; i < size_;)
    {
        // A bad character is reported on the line of the text made so far.
        const auto invalid = [&]
        {
            problem_ = ParseErrorText(invalidToken,
                                      1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')));
            return false;
        };
        if (i + unit > size_)
            return invalid();
        unsigned long code = unitAt(i);
        i += unit;
        if (unit == 2 && code >= 0xD800 && code <= 0xDBFF)
        {
            const unsigned long low = i + 2 <= size_ ? unitAt(i) : 0;
            if (low < 0xDC00 || low > 0xDFFF)
                return invalid();
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        if (!XmlCharacter(code))
            return invalid();
        AppendUtf8(text, code);
    }
    Release();
    capacity_ = text.size() + 1;
    data_ = static_cast<char*>(pugi::get_memory_allocation_function()(capacity_));
    if (!data_)
    {
        problem_ = "Could not allocate memory.";
        return false;
    }
    std::memcpy(data_, text.data(), text.size());
    size_ = text.size();
    return true;
}

bool ReportText::CheckMarkup()
{
    MarkupCheck check(data_, size_);
    return check.Run() || Fail(check.reason.c_str(), check.offset);
}

pugi::xml_parse_result ReportText::ParseInto(pugi::xml_document& document, unsigned options)
{
    // The document owns the text from here on, whatever the outcome of the parse.
    char* text = data_;
    const std::size_t size = size_;
    data_ = nullptr;
    size_ = capacity_ = 0;
    if (!text)
        return document.load_string("", options);
    return document.load_buffer_inplace_own(text, size, options, pugi::encoding_utf8);
}
