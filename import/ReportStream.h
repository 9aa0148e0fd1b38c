#pragma once

// A report file read as a stream of elements, in constant memory whatever its size, through
// expat. It hands on what the importer looks at: each element as it opens, with its
// attributes, and as it closes, with its first text (what the whole-document reader calls the
// element's value: the first run of text or CDATA section among its children, text that is
// only white space in the file not counting). A file that a conforming reader refuses, or
// whose document type declares anything, is not read here: the caller reads it whole.

#include <cstddef>
#include <exception>
#include <limits>
#include <string>
#include <vector>

class ReportEvents
{
public:
    virtual ~ReportEvents() = default;
    /// The element `name` opens at `depth` (the root is 1); `attributes` are name, value,
    /// ..., null, as written. Answers whether the element's first text is wanted at Close.
    virtual bool Open(int depth, const char* name, const char** attributes) = 0;
    /// The element opened last at `depth` closes; `text` is its first text when it was wanted.
    virtual void Close(int depth, const char* name, const std::string& text) = 0;
    /// The depth below which nothing is looked at: elements deeper than it are read for their
    /// form only, without Open and Close.
    virtual int Deepest() const { return std::numeric_limits<int>::max(); }
};

class ReportStream
{
public:
    enum class Outcome
    {
        Read,    ///< the whole file, or up to Stop()
        Refused, ///< not read here: unreadable, malformed, or a document type that declares
    };

    ReportStream() = default;
    ReportStream(const ReportStream&) = delete;
    ReportStream& operator=(const ReportStream&) = delete;

    /// Reads the file at `path` and tells `events`; an exception thrown by `events` ends the
    /// reading and reaches the caller.
    Outcome Run(const std::string& path, ReportEvents& events);
    /// Ends the reading after the current event (from within `events`).
    void Stop();
    /// True when the last Run ended because of Stop().
    bool Stopped() const { return stopped_; }

    /// The value of attribute `name` in an Open's `attributes`, or null.
    static const char* Attribute(const char** attributes, const char* name);

private:
    struct Frame
    {
        bool wanted = false;
        bool hasText = false;
        std::string text;
    };

    static void OnStart(void* self, const char* name, const char** attributes);
    static void OnEnd(void* self, const char* name);
    // Below the deepest depth looked at: only the depth is kept, and the file's form checked.
    static void OnQuietStart(void* self, const char* name, const char** attributes);
    static void OnQuietEnd(void* self, const char* name);
    /// Whether an element may be read: one whose attributes a document type would add is not.
    bool Acceptable(const char** attributes);
    static void OnText(void* self, const char* text, int length);
    static void OnBoundary(void* self, const char*, const char*);
    static void OnComment(void* self, const char*);
    static void OnCdataStart(void* self);
    static void OnCdataEnd(void* self);
    static void OnDoctype(void* self, const char*, const char*, const char*, int internalSubset);
    static void OnSkippedEntity(void* self, const char*, int);

    /// Ends the run of text before markup: it becomes the open element's first text when it
    /// has none yet and is more than white space in the file.
    void EndText();
    /// Something this reader leaves to the whole-document reader.
    void Refuse();
    template <class Call> void Guarded(Call&& call);

    void* parser_ = nullptr;
    std::vector<Frame> frames_; // frames_[d - 1] is the open element at depth d
    int depth_ = 0;
    int deepest_ = std::numeric_limits<int>::max();
    std::string pending_;
    bool pendingReal_ = false;
    bool pendingAny_ = false;
    bool inCdata_ = false;
    bool stopped_ = false;
    bool refused_ = false;
    std::exception_ptr failure_;
    ReportEvents* events_ = nullptr;
};
