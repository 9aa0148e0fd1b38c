#include "wxImportXml.h"

#include <cstring>
#include <fstream>
#include <sqlite3.h>
#include <wx/log.h>

#include "sqlDatabase.h"

namespace
{

const char* const whiteSpace = " \t\r\n\v\f";

// The line of the reader's error offset, counted the way an editor shows it. The offset is
// one into the text as the reader holds it, in UTF-8: a Latin-1 file's letters above ASCII
// take two bytes there and one in the file.
int LineOfOffset(const std::string& path, std::ptrdiff_t offset, pugi::xml_encoding encoding)
{
    std::ifstream in(path, std::ios::binary);
    int line = 1;
    char c;
    for (std::ptrdiff_t i = 0; i < offset && in.get(c);)
    {
        if (c == '\n')
            ++line;
        i += encoding == pugi::encoding_latin1 && static_cast<unsigned char>(c) >= 0x80 ? 2 : 1;
    }
    return line;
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

bool wxImportXml::LoadDocument(const std::string& path, pugi::xml_document& document)
{
    // Comments stay nodes and text is neither trimmed nor kept when it is only white space,
    // so the importer's loops see the same children for every file. A text that opens an
    // element is kept as that element's value instead of a node of its own: a daily report
    // has three such texts per row, and the loops skip text nodes anyway, so this takes a
    // third off the document's memory without changing what is read.
    const pugi::xml_parse_result result = document.load_file(
        path.c_str(), pugi::parse_default | pugi::parse_comments | pugi::parse_embed_pcdata,
        pugi::encoding_auto);
    if (result.status == pugi::status_file_not_found || result.status == pugi::status_io_error)
    {
        wxLogError("Cannot open file '%s'.", wxString::FromUTF8(path));
        return false;
    }
    if (!result)
    {
        wxLogError("XML parsing error: '%s' at line %d", result.description(),
                   LineOfOffset(path, result.offset, result.encoding));
        return false;
    }
    if (const pugi::xml_node junk = SecondRoot(document))
    {
        wxLogError("XML parsing error: '%s' at line %d", "junk after document element",
                   LineOfOffset(path, junk.offset_debug(), result.encoding));
        return false;
    }
    return true;
}

bool wxImportXml::Import(sqlDatabase* database, const std::string& path)
{
    if (!database)
        return false;
    pugi::xml_document document;
    if (!LoadDocument(path, document))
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
