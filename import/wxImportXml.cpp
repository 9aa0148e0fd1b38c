#include "wxImportXml.h"

#include "ReportText.h"

#include <cstring>
#include <sqlite3.h>
#include <wx/log.h>
#include <wx/strconv.h>

#include "sqlDatabase.h"

namespace
{

const char* const whiteSpace = " \t\r\n\v\f";

// The line of the reader's error offset, counted the way an editor shows it. The reader
// worked on the text in place, so the offset is looked up in the file's text read afresh.
int LineOfOffset(const std::string& path, std::ptrdiff_t offset)
{
    ReportText text;
    return text.Read(path) ? text.LineOf(offset) : 1;
}

std::string NormalisedAttribute(const pugi::xml_node& node, const char* name, const char* fallback)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    return wxImportXml::Underscored(wxImportXml::Trimmed(attribute ? attribute.value() : fallback));
}

// pugixml accepts a second top-level element; an XML reader must not.
pugi::xml_node SecondRoot(const pugi::xml_document& document)
{
    const pugi::xml_node root = document.document_element();
    for (pugi::xml_node node = root.next_sibling(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element)
            return node;
    return {};
}

} // namespace

wxImportXml::wxImportXml()
{
    reportKinds["MONTHLY_VALUES"] = 1;
    reportKinds["DAILY_VALUES"] = 2;
}

bool wxImportXml::LoadDocument(const std::string& path, pugi::xml_document& document, std::string* problem)
{
    std::string why;
    ReportText text;
    if (!text.Read(path))
        why = text.Problem();
    else
    {
        // Comments stay nodes and text is neither trimmed nor kept when it is only white
        // space, so the importer's loops see the same children for every file. A text that
        // opens an element is kept as that element's value instead of a node of its own: a
        // daily report has three such texts per row, and the loops skip text nodes anyway,
        // so this takes a third off the document's memory without changing what is read.
        const pugi::xml_parse_result result =
            text.ParseInto(document, pugi::parse_default | pugi::parse_comments | pugi::parse_embed_pcdata);
        if (!result)
            why = ParseErrorText(result.description(), LineOfOffset(path, result.offset));
        else if (const pugi::xml_node junk = SecondRoot(document))
            why = ParseErrorText("junk after document element", LineOfOffset(path, junk.offset_debug()));
    }
    if (why.empty())
        return true;
    // The message names the path in the file system's own bytes; the log takes text.
    wxLogError("%s", wxString(why.data(), *wxConvFileName, why.size()));
    if (problem)
        *problem = why;
    return false;
}

void wxImportXml::SetProgress(ImportProgress* given, const ImportPosition& at)
{
    progress = given;
    position = at;
}

bool wxImportXml::GoOn()
{
    if (progress && !stopped && !progress->Update(position))
        stopped = true;
    return !stopped;
}

bool wxImportXml::Start(sqlDatabase* database, const std::string& path)
{
    // Nothing of an earlier import counts, day numbers included: the time zone may have
    // changed since.
    stopped = false;
    streamed = false;
    summary = ImportSummary();
    dayNumbers.Clear();
    readError.clear();
    position.path = path;
    position.stationList = false;
    position.station = position.stations = 0;
    position.rows = 0;
    valueStations = valueStationsDone = 0;
    return database && GoOn();
}

bool wxImportXml::Import(sqlDatabase* database, const std::string& path)
{
    if (!Start(database, path))
        return false;
    if (const std::optional<bool> streamed = ImportStream(database, path))
        return *streamed;
    return ImportDocument(path);
}

bool wxImportXml::ImportWhole(sqlDatabase* database, const std::string& path)
{
    return Start(database, path) && ImportDocument(path);
}

bool wxImportXml::ImportDocument(const std::string& path)
{
    pugi::xml_document document;
    if (!LoadDocument(path, document, &readError))
        return false;
    const pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), "report") != 0)
    {
        errorText = "XML file is not an Obsidra file.";
        return false;
    }
    switch (ReportKind(root))
    {
    case 1:
        summary.monthly = true;
        return ImportMonthly(root);
    case 2:
        return ImportDaily(root);
    default:
        errorText = "XML file is not an Obsidra file.";
        return false;
    }
}

bool wxImportXml::ImportDaily(const pugi::xml_node& root)
{
    return ImportKind(root, {{"TAM", false}, {"TAN", false}, {"TAX", false}}, "DAILY_VALUES",
                      "Could not find 'Daily values'.", &wxImportXml::ImportDailyTable);
}

bool wxImportXml::ImportMonthly(const pugi::xml_node& root)
{
    return ImportKind(
        root,
        {{"TAM", false}, {"TAMA", false}, {"TAN", false}, {"TANM", false}, {"TAX", false}, {"TAXM", false}},
        "MONTHLY_VALUES", "Could not find 'Monthly values'.", &wxImportXml::ImportMonthlyTable);
}

bool wxImportXml::ImportKind(const pugi::xml_node& root, Components components, const char* tableName,
                             const char* noTableText, TableImport importTable)
{
    // Told as "0 of 50 stations" when stopped while the station list is stored.
    if (const pugi::xml_node values = FindChild(root, "table", "name", tableName))
        valueStations = StationElements(values);
    // Stations first: a report that fails below keeps them stored.
    if (!ImportStations(root))
        return false;
    if (!DetectComponents(root, components))
    {
        errorText = "No temperature components detected.";
        return false;
    }
    const pugi::xml_node table = FindChild(root, "table", "name", tableName);
    if (!table)
    {
        errorText = noTableText;
        return false;
    }
    return (this->*importTable)(table, components);
}

int wxImportXml::ReportKind(const pugi::xml_node& root) const
{
    const auto kind = reportKinds.find(NormalisedAttribute(root, "name", "UNKNOWN"));
    return kind == reportKinds.end() ? 0 : kind->second;
}

bool wxImportXml::DetectComponents(const pugi::xml_node& root, Components& components) const
{
    const pugi::xml_node elements = FindChild(root, "table", "name", "ELEMENTS");
    if (!elements)
        return false;
    int count = 0;
    for (const pugi::xml_node& code : elements.children("Code"))
    {
        const auto component = components.find(NormalisedAttribute(code, "id", "UNKNOWN"));
        if (component != components.end())
        {
            ++count;
            component->second = true;
        }
    }
    return count > 0;
}

pugi::xml_node wxImportXml::FindChild(const pugi::xml_node& parent, const char* element,
                                      const char* attribute, const std::string& value)
{
    for (const pugi::xml_node& child : parent.children(element))
        if (child.type() == pugi::node_element && NormalisedAttribute(child, attribute, "UNKNOWN") == value)
            return child;
    return {};
}

std::string wxImportXml::Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(whiteSpace);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(whiteSpace) - first + 1);
}

std::string wxImportXml::Underscored(const std::string& text)
{
    std::string result = text;
    for (char& c : result)
        if (c == ' ' || c == '/')
            c = '_';
    return result;
}

bool wxImportXml::WriteFailed(sqlDatabase* database, const char* what, int stno)
{
    // A row already stored is refused with a constraint error and stays silent, as does a
    // table that does not fit; these codes say that nothing can be written at all, and going
    // on would report success for an import that stored nothing.
    if (!database)
        return false;
    const int result = database->last_result();
    switch (result & 0xFF)
    {
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
    case SQLITE_NOLFS:
    case SQLITE_NOTADB:
        errorText = std::string("Writing ") + what + " " + std::to_string(stno) +
                    " failed: " + sqlite3_errstr(result) + ".";
        return true;
    default:
        return false;
    }
}
