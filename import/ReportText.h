#pragma once

// A report file read whole into memory as UTF-8 text, ready for the XML reader to parse in
// place. Reading refuses, before any of it is stored, what a conforming XML reader refuses
// and ours would let through: anything but a regular file, bytes that are not text of the
// file's encoding, references to characters XML has no place for (&#0; would cut a name
// short) and entities of a document type declaration, which reports never carry and which
// are never expanded or fetched here.

#include <cstddef>
#include <pugixml.hpp>
#include <string>

class ReportText
{
public:
    ReportText() = default;
    ~ReportText();
    ReportText(const ReportText&) = delete;
    ReportText& operator=(const ReportText&) = delete;

    /// Reads and checks the file at `path`; false with Problem() telling why.
    bool Read(const std::string& path);

    /// Parses the text into `document`, which takes it over; the reader's own result.
    pugi::xml_parse_result ParseInto(pugi::xml_document& document, unsigned options);

    /// Why Read failed: "Cannot open file '...': reason." or
    /// "XML parsing error: '...' at line N".
    const std::string& Problem() const { return problem_; }

    const char* data() const { return data_; }
    std::size_t size() const { return size_; }

    /// The line, counted from 1, on which the byte at `offset` of the text sits.
    int LineOf(std::ptrdiff_t offset) const;

private:
    bool Fail(const char* reason, std::size_t offset);
    bool Load(const std::string& path);
    bool MakeUtf8();
    bool CheckMarkup();
    void Release();

    char* data_ = nullptr; // allocated the XML reader's way, so that it can take it over
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::string problem_;
};

/// The error line the reader's log shows for `reason` on `line`.
std::string ParseErrorText(const char* reason, int line);

/// Opens the report at `path` for reading, refusing what Read refuses before reading a byte;
/// -1 with `problem` set (Read's text) otherwise.
int OpenReport(const std::string& path, std::string& problem);

/// The name expat gives the encoding Read takes a file in, from the file's first `size`
/// bytes at `head`; `skip` is then the length of its byte order mark. Null for an encoding
/// expat does not read, or when `head` is too short to tell.
const char* ReportEncoding(const char* head, std::size_t size, std::size_t& skip);
