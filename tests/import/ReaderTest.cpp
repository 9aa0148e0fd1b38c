/*
 * Checks how reports are read, without a database: single texts and numbers first, then a report's
 * kind and element codes, then the loading of whole files, and last the day numbers of dates. Many
 * tests are tables of cases run in a loop, so a new case is a new row. The report tests parse
 * strings in memory through Root, while LoadDocumentTest writes bytes to a file and loads that,
 * with one document and one log shared by its loads. The day numbers depend on the time zone, so
 * those tests set it themselves.
 */
#include "CNumber.h"
#include "DayNumber.h"
#include "LogCapture.h"
#include "support/TempDir.h"
#include "wxImportXml.h"

#include <chrono>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <vector>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace
{

// The returned node points into the document, so the caller keeps the document alive while using
// it. Text that does not parse fails the test but does not end it.
pugi::xml_node Root(pugi::xml_document& document, const std::string& text)
{
    EXPECT_TRUE(document.load_string(text.c_str())) << text;
    return document.document_element();
}

// strtod's reading of the whole text, the way cells were read before plain decimals were read
// on their own: bit for bit the same double, or none alike.
std::optional<double> StrtodWhole(const std::string& text)
{
    char* end = nullptr;
    // strtod sets errno on a range error but does not reset it on success, so an old value would
    // be taken for an error of this text.
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // No digits at all, something left over as in "3 ", and a value out of range are each refused.
    if (end == text.c_str() || *end != '\0' || errno == ERANGE)
        return std::nullopt;
    return value;
}

TEST(ImportText, WholeNumberReadsEveryTextAsStrtodDoes)
{
    // strtod takes its decimal point from the locale. Where that is a comma it would stop at the
    // point in "0.1", and the comparison would mean nothing.
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // Covers signs and points without digits, forms that only strtod knows, and numbers with more
    // digits than a double holds: 9007199254740993 is 2^53 + 1 and has to be rounded. The last
    // text has a NUL inside. strtod sees only the "1" before it, and WholeNumber has to agree. Its
    // literal is split so that the 2 is not read as part of the escape.
    std::vector<std::string> texts = {"", "-", ".", "-.", "5.", ".5", "-0", "0", "-0.0", "007", "+3", " 3", "3 ",
                                      "1e3", "0x10", "inf", "nan", "1.2.3", "--1", "1-", "0.1", "0.3", "-273.15",
                                      "273.14", "999999999999999", "9999999999999999", "0.000000000000001",
                                      "123456789.123456", "12345678.1234567", "4503599627370497", "9007199254740993",
                                      "77777777777777777777.5", "-123456789012345678901234567890",
                                      std::string("1\0" "2", 3)};
    // Decimals as reports write them, of every length a fast reading could get wrong.
    std::mt19937_64 random(24);
    // The generator's seed is fixed, so a failing text comes up again on the next run.
    for (int i = 0; i < 20000; ++i)
    {
        const int whole = static_cast<int>(random() % 16);
        // Whole digits and decimals together are at most 16: with 15 whole digits there is room
        // for 0 or 1 decimal. When both are 0 the text is empty or a lone "-", which neither side
        // may read.
        const int decimals = static_cast<int>(random() % (17 - whole));
        std::string text = random() % 2 ? "-" : "";
        for (int d = 0; d < whole; ++d)
            text += static_cast<char>('0' + random() % 10);
        // Without whole digits a zero is put before the point, giving 0.25 rather than .25.
        if (decimals > 0)
            text += (whole == 0 ? "0." : ".");
        for (int d = 0; d < decimals; ++d)
            text += static_cast<char>('0' + random() % 10);
        texts.push_back(text);
    }
    for (const std::string& text : texts)
    {
        const std::optional<double> expected = StrtodWhole(text);
        const std::optional<double> read = WholeNumber(text);
        // Must hold before the values are compared, since the comparison reads both.
        ASSERT_EQ(read.has_value(), expected.has_value()) << text;
        if (read)
        {
            // Comparing the bytes tells -0.0 from 0.0, which == would call equal.
            ASSERT_EQ(std::memcmp(&*read, &*expected, sizeof(double)), 0) << text << ": " << *read << " vs " << *expected;
        }
    }
}

TEST(ImportText, TrimmedAndUnderscored)
{
    // Trimming takes all six white space characters off both ends and leaves those inside.
    // Underscored replaces only the space and the slash, one for one, so a tab stays and two
    // spaces give two underscores.
    const struct
    {
        const char* text;
        const char* trimmed;
        const char* underscored;
    } cases[] = {
        {"", "", ""},
        {" \t\r\n\v\f", "", "_\t\r\n\v\f"},
        {"  DAILY VALUES \n", "DAILY VALUES", "__DAILY_VALUES_\n"},
        {"DAILY/VALUES", "DAILY/VALUES", "DAILY_VALUES"},
        {"a\tb", "a\tb", "a\tb"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(wxImportXml::Trimmed(c.text), c.trimmed) << c.text;
        EXPECT_EQ(wxImportXml::Underscored(c.text), c.underscored) << c.text;
    }
}

TEST(ImportText, LatinCapitalsTurnsOnlyTheThreeCapitalsIntoSingleBytes)
{
    // The three letters are two bytes in UTF-8, C3 and a second one, and become the single byte
    // that is the second plus 0x40: C3 98 gives D8. Small letters and other capitals stay as they
    // are. A C3 at the very end has no second byte and is kept, and in C3 C3 85 only the last two
    // bytes form a pair.
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"\xC3\x98STRE", "\xD8STRE"},
        {"\xC3\xB8stre", "\xC3\xB8stre"},
        {"\xC3\x86\xC3\x98\xC3\x85", "\xC6\xD8\xC5"},
        {"\xC3\xA6\xC3\xB8\xC3\xA5", "\xC3\xA6\xC3\xB8\xC3\xA5"},
        {"\xC3\x89", "\xC3\x89"},
        {"END\xC3", "END\xC3"},
        {"\xC3\xC3\x85", "\xC3\xC5"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxImportXml::LatinCapitals(c.text), c.expected) << c.text;
}

TEST(ImportText, LexicalCastReadsAWholeInteger)
{
    // White space around the number and a plus sign are accepted. 2147483647 is the largest 32-bit
    // int, and one more is among the bad texts below, so an overflow has to be refused and not
    // wrapped.
    const struct
    {
        const char* text;
        int value;
    } good[] = {{"18700", 18700}, {"-1", -1}, {"+5", 5}, {"  42  ", 42}, {"2147483647", 2147483647}};
    for (const auto& c : good)
        EXPECT_EQ(wxImportXml::LexicalCast(c.text), c.value) << c.text;

    // Reading must reach the end of the text: "12a", "12 13" and "1.5" all begin with a good
    // number and are still refused.
    for (const char* bad : {"", "   ", "abc", "12a", "12 13", "1.5", "2147483648", "0x10"})
    {
        try
        {
            wxImportXml::LexicalCast(bad);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "no exception for '" << bad << "'";
        }
        catch (const std::invalid_argument& error)
        {
            // rfind with position 0 asks whether the message begins with this text. What follows
            // depends on the input.
            EXPECT_EQ(std::string(error.what()).rfind("Bad lexical cast: from ", 0), 0u) << error.what();
        }
    }
}

TEST(ImportReader, ReportKindNormalisesTheNameButKeepsItsCase)
{
    // Kind 2 is daily, 1 is monthly and 0 is neither. The name is trimmed, and a space or slash
    // counts as an underscore, but a double underscore is not folded into one.
    const struct
    {
        const char* root;
        int kind;
    } cases[] = {
        {"<report name='DAILY_VALUES'/>", 2},
        {"<report name='DAILY VALUES'/>", 2},
        {"<report name='DAILY/VALUES'/>", 2},
        {"<report name='  DAILY_VALUES  '/>", 2},
        {"<report name='MONTHLY_VALUES'/>", 1},
        {"<report name='daily_values'/>", 0},
        {"<report name='DAILY__VALUES'/>", 0},
        {"<report/>", 0},
        {"<report name=''/>", 0},
    };
    const wxImportXml importer;
    for (const auto& c : cases)
    {
        pugi::xml_document document;
        EXPECT_EQ(importer.ReportKind(Root(document, c.root)), c.kind) << c.root;
    }
}

TEST(ImportReader, DetectComponentsFlagsTheListedCodesOfTheKind)
{
    using Components = wxImportXml::Components;
    // The caller's list decides which codes count, and all flags start as false. TAXM is in the
    // monthly list only, so the same report gives a different answer for each kind.
    const Components daily{{"TAM", false}, {"TAN", false}, {"TAX", false}};
    const Components monthly{{"TAM", false},  {"TAMA", false}, {"TAN", false},
                             {"TANM", false}, {"TAX", false},  {"TAXM", false}};
    // The result is true when at least one listed code was found. Codes outside the list are
    // ignored and not added to it. Ids are trimmed, but case matters both in the id and in the
    // element name: neither 'tax' nor a code element in small letters sets a flag.
    const struct
    {
        const char* what;
        const char* report;
        Components components;
        bool detected;
        Components flags;
    } cases[] = {
        {"no ELEMENTS table", "<report><table name='STATIONS'/></report>", daily, false, daily},
        {"only other codes",
         "<report><table name='ELEMENTS'><Code id='RR'/><Code id='TAMA'/></table></report>", daily, false,
         daily},
        {"TAXM only, monthly",
         "<report><table name='ELEMENTS'><Code id='TAXM'/></table></report>",
         monthly,
         true,
         {{"TAM", false}, {"TAMA", false}, {"TAN", false}, {"TANM", false}, {"TAX", false}, {"TAXM", true}}},
        {"TAXM only, daily", "<report><table name='ELEMENTS'><Code id='TAXM'/></table></report>", daily,
         false, daily},
        {"Code without id", "<report><table name='ELEMENTS'><Code/><Code id=''/></table></report>", daily,
         false, daily},
        {"ids and table name normalised",
         "<report><table name=' ELEMENTS '><Code id=' TAN '/><code id='TAM'/><Code "
         "id='tax'/></table></report>",
         daily,
         true,
         {{"TAM", false}, {"TAN", true}, {"TAX", false}}},
        {"only the first ELEMENTS table counts",
         "<report><table name='ELEMENTS'/><table name='ELEMENTS'><Code id='TAM'/></table></report>", daily,
         false, daily},
    };
    const wxImportXml importer;
    for (const auto& c : cases)
    {
        pugi::xml_document document;
        // The call sets flags in the list it is given, so each case works on a copy and a result
        // of false can be checked to have changed nothing.
        Components components = c.components;
        EXPECT_EQ(importer.DetectComponents(Root(document, c.report), components), c.detected) << c.what;
        EXPECT_EQ(components, c.flags) << c.what;
    }
}

TEST(ImportReader, FindChildTakesTheFirstElementWithTheNormalisedValue)
{
    pugi::xml_document document;
    // Decoys stand before the wanted table: a comment with the right word, an element whose name
    // only begins with "table", and tables with another name or none. The attribute n tells the
    // two matching tables apart.
    const pugi::xml_node root = Root(document, "<report><!--STATIONS--><tables name='STATIONS'/>"
                                               "<table name='ELEMENTS'/><table/>"
                                               "<table name='STATIONS' n='1'/><table name='STATIONS' n='2'/>"
                                               "</report>");
    EXPECT_STREQ(wxImportXml::FindChild(root, "table", "name", "STATIONS").attribute("n").value(), "1");
    EXPECT_FALSE(wxImportXml::FindChild(root, "table", "name", "stations"));
    // No table here is called UNKNOWN. The match is the table without a name attribute, so a
    // missing attribute is compared as the text "UNKNOWN".
    EXPECT_TRUE(wxImportXml::FindChild(root, "table", "name", "UNKNOWN"));
    EXPECT_FALSE(wxImportXml::FindChild(root, "table", "name", "DAILY_VALUES"));
}

// The document as the importer sees it, and every way loading it can fail.
class LoadDocumentTest : public ::testing::Test
{
protected:
    // Writes the bytes to the same file each time and loads them into the shared document, so
    // nodes taken from an earlier load must not be used afterwards. The log is cleared first,
    // which lets a test expect exactly one error from one load.
    bool Load(const std::string& bytes)
    {
        const std::string path = folder.file("report.xml");
        test::WriteFile(path, bytes);
        log.Clear();
        return wxImportXml::LoadDocument(path, document);
    }

    test::TempDir folder;
    LogCapture log;
    pugi::xml_document document;
};

TEST_F(LoadDocumentTest, KeepsCommentsCdataAndUntrimmedTextButNotWhiteSpace)
{
    ASSERT_TRUE(
        Load("<report>\n  <!-- note -->\n  <![CDATA[ raw ]]>\n  <a> -3,4 </a>\n  <b>\r\n</b></report>"));
    const pugi::xml_node root = document.document_element();
    std::string types;
    // Joins the type numbers of the children in order. The line breaks between the elements must
    // not show up as text nodes, which leaves four children.
    for (const pugi::xml_node& child : root.children())
        types += std::to_string(child.type());
    EXPECT_EQ(types, std::to_string(pugi::node_comment) + std::to_string(pugi::node_cdata) +
                         std::to_string(pugi::node_element) + std::to_string(pugi::node_element));
    // The spaces around the value are kept, so code that reads numbers has to trim them itself.
    EXPECT_STREQ(root.child("a").child_value(), " -3,4 ");
    // Text of nothing but white space gives no node at all, so the element looks empty.
    EXPECT_FALSE(root.child("b").first_child());
}

TEST_F(LoadDocumentTest, AnIsoLatin1FileArrivesAsUtf8)
{
    // The file holds one byte per letter, D8 and E6. After loading each is the two-byte UTF-8
    // form, so later code deals with one encoding only.
    ASSERT_TRUE(Load("<?xml version='1.0' encoding='ISO-8859-1'?><report name='\xD8'>\xE6</report>"));
    EXPECT_STREQ(document.document_element().attribute("name").value(), "\xC3\x98");
    EXPECT_STREQ(document.document_element().child_value(), "\xC3\xA6");
}

TEST_F(LoadDocumentTest, BrokenFilesFailWithTheReadersMessageAndLine)
{
    // Only the beginning of the message is compared, as the exact reason and line are not fixed
    // for every case. The binary text is given its length of 14, because a string made from the
    // literal alone would end at the first NUL.
    const struct
    {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"mismatched tags", "<report>\n<table>\n</tabel>\n</report>", "XML parsing error: '"},
        {"empty file", "", "XML parsing error: 'No document element found' at line 1"},
        {"only white space", "\n\n  \n", "XML parsing error: 'No document element found' at line "},
        {"binary", std::string("\x00\x01\xFF\xFE\x89PNG\r\n\x1A\n\x00\x00", 14), "XML parsing error: '"},
        {"unclosed root", "<report name='DAILY_VALUES'>\n<table name='STATIONS'>", "XML parsing error: '"},
        {"second root", "<report/>\n\n<report/>",
         "XML parsing error: 'junk after document element' at line 3"},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(Load(c.bytes)) << c.what;
        // Each failure is told once, not once by the reader and again by its caller.
        ASSERT_EQ(log.Errors().size(), 1u) << c.what;
        EXPECT_EQ(log.Errors()[0].rfind(c.message, 0), 0u) << c.what << ": " << log.Errors()[0];
    }
    // The wrong end tag stands on the third line, and that line is named rather than the one where
    // the element was opened.
    EXPECT_FALSE(Load("<report>\n<table>\n</tabel>\n</report>"));
    EXPECT_NE(log.Errors()[0].find("at line 3"), std::string::npos) << log.Errors()[0];
}

TEST_F(LoadDocumentTest, TheLineOfAnErrorInALatin1FileIsTheLineInTheFile)
{
    // Every letter above ASCII takes two bytes once the reader has made the text UTF-8, so
    // counting in the file by the reader's offset would land many lines too far.
    std::string bytes = "<?xml version='1.0' encoding='ISO-8859-1'?>\n<report>\n";
    for (int i = 0; i < 20; ++i)
        bytes += "<a>" + std::string(40, '\xE6') + "</a>\n";
    bytes += "<b>\n</c>\n" + std::string(200, '\n') + "</report>\n";
    EXPECT_FALSE(Load(bytes));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "XML parsing error: 'Start-end tags mismatch' at line 24");
}

TEST_F(LoadDocumentTest, AnEntityBombIsRefusedWithoutExpandingIt)
{
    std::string bomb = "<?xml version='1.0'?>\n<!DOCTYPE report [\n<!ENTITY a0 'ha'>\n";
    for (int i = 1; i < 30; ++i)
        bomb += "<!ENTITY a" + std::to_string(i) + " '&a" + std::to_string(i - 1) + ";&a" +
                std::to_string(i - 1) + ";'>\n";
    bomb += "]>\n<report name='DAILY_VALUES'><n>&a29;</n></report>";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Load(bomb));
    // The time limit is the real check here: a reader that expanded the entities first could still
    // end with an error, but only after doing the work.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0],
              "XML parsing error: 'reference to the entity 'a29' of the document type; reports "
              "declare no entities and they are not read' at line 34");
}

/// `text` in UTF-16 bytes, with or without a byte order mark.
std::string Utf16(const std::u16string& text, bool bigEndian, bool mark)
{
    std::string bytes;
    // The mark is simply the first unit and gets the same byte order as the rest. A character
    // beyond U+FFFF is already two units in the string, and each is written by itself. Half a pair
    // is passed through unchanged, which one of the cases below relies on.
    for (char16_t unit : (mark ? u"\uFEFF" : u"") + text)
    {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        // Big-endian puts the high byte first, so U+00D8 becomes 00 D8, and D8 00 the other way
        // round.
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// What a conforming XML reader refuses, and the reader underneath would have let through:
// each is refused with the reader's usual message and the line in the file.
TEST_F(LoadDocumentTest, RefusesWhatAConformingReaderRefuses)
{
    const char* const invalidToken = "not well-formed (invalid token)";
    const char* const invalidCharacter = "reference to invalid character number";
    const std::string head = "<?xml version='1.0' encoding='UTF-8'?>\n<report name='DAILY_VALUES'>\n";
    // The first group has bytes that are not valid UTF-8, or characters XML does not allow. The
    // second has the same characters written as numbers, with a different reason. Then come
    // entities: a declared one is refused by name, whether its text is inside the file or in
    // another, and one that only an external document type could declare is called undefined. A
    // file declared as windows-1252 is judged as UTF-8, so its quotation mark bytes are refused.
    const struct
    {
        const char* what;
        std::string bytes;
        std::string reason;
        int line;
    } cases[] = {
        {"Latin-1 bytes declared UTF-8", head + "<n>OK</n>\n<n>BR\xD8STAD</n>\n</report>", invalidToken, 4},
        {"Latin-1 bytes without declaration", "<report>\n\xE6</report>", invalidToken, 2},
        {"Windows-1252 declared, as UTF-8",
         "<?xml version='1.0' encoding='windows-1252'?>\n<report>\x93quoted\x94</report>", invalidToken, 2},
        {"a sequence cut off at the end", head + "</report>\xC3", invalidToken, 3},
        {"an overlong slash", head + "<n>\xC0\xAF</n></report>", invalidToken, 3},
        {"a surrogate half", head + "<n>\xED\xA0\x80</n></report>", invalidToken, 3},
        {"beyond the last character", head + "<n>\xF4\x90\x80\x80</n></report>", invalidToken, 3},
        {"a raw NUL", head + std::string("<n>A\0B</n></report>", 18), invalidToken, 3},
        {"a raw control character", head + "<n>A\x01</n></report>", invalidToken, 3},
        {"a non-character", head + "<n>\xEF\xBF\xBE</n></report>", invalidToken, 3},
        {"character 0 in text", head + "\n\n<NAME>OSLO&#0;BLINDERN</NAME></report>", invalidCharacter, 5},
        {"character 0 in hex in an attribute", head + "<St.no id='18700&#x0;'/></report>", invalidCharacter,
         3},
        {"character 0 with leading zeros", head + "<n>&#000;</n></report>", invalidCharacter, 3},
        {"a control character", head + "<n>&#1;</n></report>", invalidCharacter, 3},
        {"a surrogate half by number", head + "<n>&#xD800;</n></report>", invalidCharacter, 3},
        {"beyond the last character by number", head + "<n>&#x110000;</n></report>", invalidCharacter, 3},
        {"a huge number", head + "<n>&#99999999999999999999;</n></report>", invalidCharacter, 3},
        {"an entity the document type declares",
         "<!DOCTYPE report [<!ENTITY e 'Stasjon'>]>\n<report>\n<NAME>&e;</NAME></report>",
         "reference to the entity 'e' of the document type; reports declare no entities and they are not "
         "read",
         3},
        {"an external entity",
         "<!DOCTYPE report [\n<!ENTITY secret SYSTEM 'file:///etc/passwd'>\n]>\n<report>&secret;</report>",
         "reference to the entity 'secret' of the document type; reports declare no entities and they are "
         "not "
         "read",
         4},
        {"an entity of an external document type",
         "<!DOCTYPE report SYSTEM 'report.dtd'>\n<report>&e;</report>", "undefined entity 'e'", 2},
        {"a UTF-16 file with half a surrogate pair", Utf16(u"<r/>\n\xD800", false, true), invalidToken, 2},
        {"a UTF-16 file cut in the middle of a character", Utf16(u"<r/>\n", false, true) + "<", invalidToken,
         2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Load(c.bytes));
        ASSERT_EQ(log.Errors().size(), 1u);
        // The whole message is compared, so changing its wording or the way lines are counted
        // shows up here.
        EXPECT_EQ(log.Errors()[0], "XML parsing error: '" + c.reason + "' at line " + std::to_string(c.line));
    }
}

TEST_F(LoadDocumentTest, TakesWhatLooksAlikeButIsFine)
{
    // Each case is close to one that is refused, to keep the checks from going too far. "&#0;" is
    // plain text in a comment, a CDATA section and a processing instruction, and "&#0 x" has no
    // semicolon and is no reference. The "]>" inside a comment does not end the document type. An
    // unknown entity is an error only where there is a document type, and without one its text is
    // kept.
    const struct
    {
        const char* what;
        std::string bytes;
        const char* name; // the text of the root's "n" child
    } cases[] = {
        {"UTF-8 letters of every length", "<report><n>\xC3\x98 \xE2\x82\xAC \xF0\x9F\x8C\xA8</n></report>",
         "\xC3\x98 \xE2\x82\xAC \xF0\x9F\x8C\xA8"},
        {"a byte order mark", "\xEF\xBB\xBF<report><n>A</n></report>", "A"},
        {"references to characters", "<report><n>&#65;&#x42;&#xF8;&#x1F328;&amp;</n></report>",
         "AB\xC3\xB8\xF0\x9F\x8C\xA8&"},
        {"character 0 in a comment and a CDATA section",
         "<report><!-- &#0; --><n><![CDATA[&#0;]]></n><?pi &#0;?></report>", "&#0;"},
        {"a document type without entities in use",
         "<!DOCTYPE report [<!ENTITY e 'x'> <!-- ]> -->]>\n<report><n>&lt;&amp;&gt;</n></report>", "<&>"},
        {"an undeclared name without a document type, kept as it was", "<report><n>&e;</n></report>", "&e;"},
        {"a reference without its semicolon, kept as it was", "<report><n>&#0 x</n></report>", "&#0 x"},
        {"UTF-16 with its byte order mark", Utf16(u"<report><n>\u00D8</n></report>", false, true),
         "\xC3\x98"},
        {"UTF-16 big-endian without one",
         Utf16(u"<?xml version='1.0' encoding='UTF-16'?>\n<r><n>\U0001F328</n></r>", true, false),
         "\xF0\x9F\x8C\xA8"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Stops at a file that was refused, since the document would then have no text to compare,
        // and shows the reader's reason if one was logged.
        ASSERT_TRUE(Load(c.bytes)) << (log.Errors().empty() ? "" : log.Errors()[0]);
        EXPECT_EQ(std::string(document.document_element().child("n").child_value()), c.name);
    }
}

TEST_F(LoadDocumentTest, WhatIsNotARegularFileIsRefusedAtOnce)
{
    // A named pipe with no writer stands for the paths that exist but would hang the program when
    // opened and read.
    const std::string fifo = folder.file("pipe.xml");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A folder gets a message of its own, other special files share one, and a missing file gives
    // the system's text.
    const struct
    {
        std::string path;
        std::string message;
    } cases[] = {
        {folder.path(), "Cannot open file '" + folder.path() + "': it is a folder, not a regular file."},
        // Nobody writes to it: opening it the usual way would wait for ever.
        {fifo, "Cannot open file '" + fifo + "': not a regular file."},
        {"/dev/null", "Cannot open file '/dev/null': not a regular file."},
        {folder.file("absent.xml"),
         "Cannot open file '" + folder.file("absent.xml") + "': No such file or directory."},
    };
    for (const auto& c : cases)
    {
        log.Clear();
        // The optional last argument receives the reason. It has to be the very text that goes to
        // the log, so a caller can show either one.
        std::string problem;
        EXPECT_FALSE(wxImportXml::LoadDocument(c.path, document, &problem)) << c.path;
        EXPECT_EQ(problem, c.message);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Errors()[0], c.message);
    }
}

TEST_F(LoadDocumentTest, AMissingFileFails)
{
    // Called without the optional argument, so the log is the only place where the reason can be
    // found.
    EXPECT_FALSE(wxImportXml::LoadDocument(folder.file("absent.xml"), document));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("absent.xml"), std::string::npos);
}

TEST_F(LoadDocumentTest, APathThatIsNotUtf8IsNamedByItsOwnBytes)
{
    // F8 by itself is not valid UTF-8. The message must carry the path byte for byte, so it cannot
    // go through a conversion that drops or replaces such a byte.
    const std::string path = folder.file("m\xF8re.xml");
    std::string problem;
    EXPECT_FALSE(wxImportXml::LoadDocument(path, document, &problem));
    EXPECT_EQ(problem, "Cannot open file '" + path + "': No such file or directory.");
}

double Truncated(double jd)
{
    // Cuts after the third decimal without rounding: 2466350.5 less one hour is 2466350.45833 and
    // becomes 2466350.458.
    return std::trunc(jd * 1000.0) / 1000.0;
}

TEST(DayNumber, FollowsTheLocalTimeZone)
{
    // A day's number is that of its local midnight, so it lies earlier in zones east of Greenwich.
    // In winter CET is one hour ahead, 1/24 of a day, and 2455197.5 becomes 2455197.458. In July
    // it is two hours, and 2455392.41666 is cut to .416, not rounded to .417. In the zone text the
    // minus sign means east, and the rules set summer time from the last Sunday of March to the
    // last of October. A month's number is that of its middle.
    const struct
    {
        const char* zone;
        int day; // 0 for the month
        int month;
        int year;
        double jd;
    } cases[] = {
        {"UTC", 1, 1, 2010, 2455197.5},
        {"UTC", 0, 1, 2010, 2455212.0},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1, 1, 2010, 2455197.458},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 15, 7, 2010, 2455392.416},
        // Outside 1970 to 2037 the standard offset holds all year, summer or not.
        {"CET-1CEST,M3.5.0,M10.5.0/3", 15, 7, 2040, Truncated(2466350.5 - 1.0 / 24)},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 15, 7, 1960, Truncated(2437130.5 - 1.0 / 24)},
        {"UTC", 15, 7, 2040, 2466350.5},
        {"UTC", 0, 2, 2011, 2455606.5},  // 28 days: the 14th at midnight
        {"UTC", 0, 2, 2012, 2455972.0},  // 29 days: the 14th at noon
        {"UTC", 0, 4, 2010, 2455301.5},  // 30 days: the 15th at midnight
        {"UTC", 0, 12, 2010, 2455546.0}, // 31 days: the 15th at noon
    };
    for (const auto& c : cases)
    {
        // Declared inside the loop so that it covers this case's conversion and the next case
        // starts with its own zone.
        test::ScopedTimeZone zone(c.zone);
        // The table writes months as people do, from 1, while both functions count them from 0.
        const std::optional<double> jd =
            c.day ? DailyDayNumber(c.day, c.month - 1, c.year) : MonthlyDayNumber(c.month - 1, c.year);
        // A missing value ends the test here, before the comparison reads it.
        ASSERT_TRUE(jd) << c.zone << " " << c.day << "." << c.month << "." << c.year;
        EXPECT_DOUBLE_EQ(*jd, c.jd) << c.zone << " " << c.day << "." << c.month << "." << c.year;
    }
}

TEST(DayNumber, DatesThatDoNotExistHaveNone)
{
    test::ScopedTimeZone zone("UTC");
    // Covers days outside their month, a 29 February in a year without one, months 0 and 13, and
    // the years 0 and 10000. Such dates must give nothing, not roll over into a neighbouring
    // month.
    const int days[][3] = {{0, 1, 2010}, {31, 4, 2010}, {29, 2, 2011}, {32, 1, 2010}, {1, 13, 2010},
                           {1, 0, 2010}, {1, 1, 0},     {-1, 1, 2010}, {1, 1, 10000}};
    for (const auto& d : days)
        EXPECT_FALSE(DailyDayNumber(d[0], d[1] - 1, d[2])) << d[0] << "." << d[1] << "." << d[2];
    // Month 1 is February when counted from 0, and 2012 is a leap year, so this 29th exists,
    // unlike the one of 2011 above.
    EXPECT_TRUE(DailyDayNumber(29, 1, 2012));
    // -1 and 12 lie just outside the months 0 to 11. The year 0 is refused for months as it is for
    // days.
    EXPECT_FALSE(MonthlyDayNumber(-1, 2010));
    EXPECT_FALSE(MonthlyDayNumber(12, 2010));
    EXPECT_FALSE(MonthlyDayNumber(0, 0));
}

} // namespace
