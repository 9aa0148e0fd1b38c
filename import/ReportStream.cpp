/*
 * Reads an XML report in chunks through expat and passes its elements to a ReportEvents object as
 * Open and Close calls, down to the depth that object asks for. The static handlers get the stream
 * back as expat's user data and share depth_, one frame for each level, and the pending text,
 * which EndText settles at each piece of markup handled here. Stop, Refuse and an exception caught
 * in Guarded each abort the parse and leave a flag, which Run turns into its outcome once expat
 * has returned.
 */
#include "ReportStream.h"

#include "ReportText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <expat.h>
#include <unistd.h>

namespace
{

// Bytes handed to expat at a time.
constexpr std::size_t chunk = 1 << 16;

XML_Parser Parser(void* parser)
{
    return static_cast<XML_Parser>(parser);
}

// These four are all the white space XML knows; an empty text counts as blank.
bool WhiteSpace(const char* text, int length)
{
    for (int i = 0; i < length; ++i)
        if (text[i] != ' ' && text[i] != '\t' && text[i] != '\n' && text[i] != '\r')
            return false;
    return true;
}

// Reads what is there, retrying after a signal; -1 on failure.
long ReadSome(int file, char* into, std::size_t size)
{
    for (;;)
    {
        const ssize_t got = ::read(file, into, size);
        if (got >= 0 || errno != EINTR)
            return static_cast<long>(got);
    }
}

// Owns the file for the length of Run, so that each early return closes it. Copies are forbidden
// because two owners would close the same number twice.
class Descriptor
{
public:
    explicit Descriptor(int file) : file_(file) {}
    ~Descriptor()
    {
        if (file_ >= 0)
            close(file_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return file_; }

private:
    int file_;
};

} // namespace

// Expat lists names and values in turn and ends with a null, hence the step of two. The text found
// belongs to expat and must be copied if it is needed after the handler returns.
const char* ReportStream::Attribute(const char** attributes, const char* name)
{
    for (const char** a = attributes; a && *a; a += 2)
        if (std::strcmp(a[0], name) == 0)
            return a[1];
    return nullptr;
}

// XML_FALSE aborts for good, with no resuming. Expat may still call a few handlers afterwards,
// which is why Guarded checks the flags.
void ReportStream::Stop()
{
    stopped_ = true;
    if (parser_)
        XML_StopParser(Parser(parser_), XML_FALSE);
}

void ReportStream::Refuse()
{
    refused_ = true;
    if (parser_)
        XML_StopParser(Parser(parser_), XML_FALSE);
}

// After the first stop, refusal or failure no further event goes out, so the exception kept is the
// first one.
template <class Call> void ReportStream::Guarded(Call&& call)
{
    // Nothing may unwind through expat's C frames: the exception waits until Run returns.
    if (failure_ || stopped_ || refused_)
        return;
    try
    {
        call();
    }
    catch (...)
    {
        failure_ = std::current_exception();
        XML_StopParser(Parser(parser_), XML_FALSE);
    }
}

// Keeps a run of text only if it is more than plain white space and the element has none yet. In
// "<a> <b/>x</a>" the blank before b is dropped and "x" becomes the text of a; in "12<!-- -->34"
// the comment ends the run, so the text is "12".
void ReportStream::EndText()
{
    if (depth_ > 0 && depth_ <= deepest_ && pendingAny_ && pendingReal_)
    {
        Frame& frame = frames_[depth_ - 1];
        if (!frame.hasText)
        {
            frame.hasText = true;
            // A CDATA section marks its text as real in elements that are not wanted too, so this
            // has to be checked here as well.
            if (frame.wanted)
                frame.text = pending_;
        }
    }
    pending_.clear();
    pendingAny_ = pendingReal_ = false;
}

bool ReportStream::Acceptable(const char** attributes)
{
    // Attributes that a document type would add were never written: only those that were.
    const int specified = XML_GetSpecifiedAttributeCount(Parser(parser_));
    // The count covers names and values, so it is the index of the first attribute added by
    // default: with two written attributes it is 4, and anything at index 4 was not in the file.
    if (specified >= 0 && attributes[specified] != nullptr)
    {
        Refuse();
        return false;
    }
    return true;
}

void ReportStream::OnStart(void* self, const char* name, const char** attributes)
{
    auto* stream = static_cast<ReportStream*>(self);
    // Must come before depth_ is raised: the text gathered so far belongs to the parent.
    stream->EndText();
    if (!stream->Acceptable(attributes))
        return;
    const int depth = ++stream->depth_;
    if (depth > stream->deepest_)
    {
        // Below the deepest level wanted only the depth is counted. With deepest_ at 3, an element
        // at depth 4 switches to the quiet handlers, and its end, which brings depth_ back to 3,
        // switches them back.
        XML_SetElementHandler(Parser(stream->parser_), OnQuietStart, OnQuietEnd);
        return;
    }
    if (static_cast<int>(stream->frames_.size()) < depth)
        stream->frames_.resize(depth);
    // Frames are reused by every element of a level, so what the previous sibling left is cleared
    // first.
    Frame& frame = stream->frames_[depth - 1];
    frame.hasText = false;
    frame.text.clear();
    frame.wanted = false;
    stream->Guarded([&] { frame.wanted = stream->events_->Open(depth, name, attributes); });
}

void ReportStream::OnEnd(void* self, const char* name)
{
    auto* stream = static_cast<ReportStream*>(self);
    // A refused start returns before raising depth_, yet expat may still report its end; counting
    // that would put the depth out of step.
    if (stream->refused_ || stream->depth_ == 0)
        return;
    stream->EndText();
    const int depth = stream->depth_--;
    const Frame& frame = stream->frames_[depth - 1];
    stream->Guarded([&] { stream->events_->Close(depth, name, frame.text); });
}

void ReportStream::OnQuietStart(void* self, const char*, const char** attributes)
{
    auto* stream = static_cast<ReportStream*>(self);
    stream->EndText();
    if (stream->Acceptable(attributes))
        ++stream->depth_;
}

void ReportStream::OnQuietEnd(void* self, const char*)
{
    auto* stream = static_cast<ReportStream*>(self);
    if (stream->refused_ || stream->depth_ == 0)
        return;
    stream->EndText();
    if (--stream->depth_ == stream->deepest_)
        XML_SetElementHandler(Parser(stream->parser_), OnStart, OnEnd);
}

// Expat may deliver one text in several pieces, so they are gathered in pending_ until markup ends
// the run.
void ReportStream::OnText(void* self, const char* text, int length)
{
    auto* stream = static_cast<ReportStream*>(self);
    // Only a wanted element's first text is handed on: the text of any other element (the
    // indentation between rows and cells, most of a report's text) needs no look.
    if (stream->depth_ == 0 || stream->depth_ > stream->deepest_ || !stream->frames_[stream->depth_ - 1].wanted ||
        stream->frames_[stream->depth_ - 1].hasText)
        return;
    stream->pendingAny_ = true;
    stream->pending_.append(text, static_cast<std::size_t>(length));
    if (stream->pendingReal_ || stream->inCdata_)
        return;
    if (!WhiteSpace(text, length))
    {
        stream->pendingReal_ = true;
        return;
    }
    // White space written as a character reference is text in its own right.
    int offset = 0;
    int size = 0;
    // Looks at the input bytes behind this text: a blank written as "&#32;" starts with '&' there.
    // The second test finds the same sign in big-endian UTF-16, where a zero byte comes first.
    const char* context = XML_GetInputContext(Parser(stream->parser_), &offset, &size);
    if (context && offset < size &&
        (context[offset] == '&' || (context[offset] == '\0' && offset + 1 < size && context[offset + 1] == '&')))
        stream->pendingReal_ = true;
}

void ReportStream::OnBoundary(void* self, const char*, const char*)
{
    static_cast<ReportStream*>(self)->EndText();
}

void ReportStream::OnComment(void* self, const char*)
{
    static_cast<ReportStream*>(self)->EndText();
}

void ReportStream::OnCdataStart(void* self)
{
    auto* stream = static_cast<ReportStream*>(self);
    // Text before the section is a run of its own, so "a<![CDATA[b]]>" gives "a".
    stream->EndText();
    stream->inCdata_ = true;
}

void ReportStream::OnCdataEnd(void* self)
{
    // A CDATA section is text however empty or blank.
    auto* stream = static_cast<ReportStream*>(self);
    // An empty section brings no call of OnText, so both flags are set here.
    stream->pendingAny_ = stream->pendingReal_ = true;
    stream->EndText();
    stream->inCdata_ = false;
}

// A document type without an internal subset is let through; one with a subset could declare
// entities and default attributes.
void ReportStream::OnDoctype(void* self, const char*, const char*, const char*, int internalSubset)
{
    if (internalSubset)
        static_cast<ReportStream*>(self)->Refuse();
}

// Expat reports a reference it has no declaration for here; going on would silently lose part of
// the text.
void ReportStream::OnSkippedEntity(void* self, const char*, int)
{
    static_cast<ReportStream*>(self)->Refuse();
}

// Resets the state of an earlier run, so one stream can read several files. Rethrows what an event
// threw.
ReportStream::Outcome ReportStream::Run(const std::string& path, ReportEvents& events)
{
    events_ = &events;
    depth_ = 0;
    deepest_ = std::max(1, events.Deepest());
    pending_.clear();
    pendingAny_ = pendingReal_ = inCdata_ = false;
    stopped_ = refused_ = false;
    failure_ = nullptr;

    std::string problem;
    const Descriptor file(OpenReport(path, problem));
    if (file.get() < 0)
        return Outcome::Refused;
    // The first chunk is read before there is a parser, because the encoding the parser is created
    // with is found from these bytes.
    std::vector<char> head(chunk);
    const long got = ReadSome(file.get(), head.data(), head.size());
    if (got < 0)
        return Outcome::Refused;
    std::size_t skip = 0;
    const char* encoding = ReportEncoding(head.data(), static_cast<std::size_t>(got), skip);
    if (!encoding)
        return Outcome::Refused;
    const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(encoding),
                                                                             XML_ParserFree);
    if (!parser.get())
        return Outcome::Refused;
    parser_ = parser.get();
    XML_SetUserData(parser.get(), this);
    XML_SetElementHandler(parser.get(), OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser.get(), OnText);
    XML_SetProcessingInstructionHandler(parser.get(), OnBoundary);
    XML_SetCommentHandler(parser.get(), OnComment);
    XML_SetCdataSectionHandler(parser.get(), OnCdataStart, OnCdataEnd);
    XML_SetStartDoctypeDeclHandler(parser.get(), OnDoctype);
    XML_SetSkippedEntityHandler(parser.get(), OnSkippedEntity);

    XML_Status status = XML_Parse(parser.get(), head.data() + skip, static_cast<int>(got - skip), got == 0);
    // Swapping with an empty vector gives the memory back, which clear() would not.
    std::vector<char>().swap(head);
    bool last = got == 0;
    while (status == XML_STATUS_OK && !last)
    {
        // Reading straight into expat's own buffer saves a copy. Without a buffer the loop ends
        // with `last` still false, which makes the outcome Refused.
        void* buffer = XML_GetBuffer(parser.get(), static_cast<int>(chunk));
        if (!buffer)
            break;
        const long read = ReadSome(file.get(), static_cast<char*>(buffer), chunk);
        if (read < 0)
        {
            refused_ = true;
            break;
        }
        // The end of the file is passed on as an empty final piece, so that expat can report a
        // document that breaks off.
        last = read == 0;
        status = XML_ParseBuffer(parser.get(), static_cast<int>(read), last);
    }
    // The parser is freed on leaving Run; a later Stop must not reach it.
    parser_ = nullptr;
    if (failure_)
        std::rethrow_exception(failure_);
    // A stop asked for by the events is a good end, although expat reports the abort as an error,
    // so it is tested before the status.
    if (stopped_)
        return Outcome::Read;
    return status == XML_STATUS_OK && last && !refused_ ? Outcome::Read : Outcome::Refused;
}
