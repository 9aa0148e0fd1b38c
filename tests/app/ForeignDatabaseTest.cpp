// The window's Open and Import commands on a database whose tables of our names lack our
// columns: Open says what does not fit, Import stores nothing and says why.

#include "AppFixture.h"
#include "Reports.h"
#include "support/ExecuteSql.h"

#include <sqlite3.h>

#include "sqlDatabase.h"

namespace
{

using test::ExpectMessage;

class ForeignDatabaseTest : public test::AppTest
{
};

TEST_F(ForeignDatabaseTest, OpenSaysItIsNotAClimateObservationsDatabase)
{
    const std::string foreign = dir.file("foreign.clo");
    test::ExecuteSql(foreign, "CREATE TABLE obTempDay_18700 (JD REAL, TAM REAL, TAN REAL);");
    frame->SetTitle("before");
    wxTEST_DIALOG(
        frame->OpenDatabase(foreign),
        ExpectMessage("Could not open database (it is not a climate observations database: table "
                      "obTempDay_18700 has no column TAX)",
                      foreign));
    EXPECT_EQ(frame->GetTitle(), "before");
    EXPECT_EQ(frame->GetFileHistory().GetCount(), 0u);
}

TEST_F(ForeignDatabaseTest, AnotherProgramsFileIsNotOpened)
{
    const std::string shop = dir.file("shop.sqlite");
    test::ExecuteSql(shop, "CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT);");
    frame->SetTitle("before");
    wxTEST_DIALOG(frame->OpenDatabase(shop),
                  ExpectMessage("Could not open database (it is not a climate observations database: its tables "
                                "are another program's: customers)",
                                shop));
    EXPECT_EQ(frame->GetTitle(), "before");
    EXPECT_EQ(obFactory::instance().database(), nullptr);
}

TEST_F(ForeignDatabaseTest, ImportIntoATableChangedSinceOpeningIsRefused)
{
    const std::string path = dir.file("changed.clo");
    frame->CreateDatabase(path);
    ASSERT_NE(obFactory::instance().database(), nullptr);
    // Another program makes a station table of its own after the file was opened.
    test::ExecuteSql(path, "CREATE TABLE obStation (Stno INTEGER PRIMARY KEY, Label TEXT);");
    const std::string report = test::WriteGeneratedReport(dir.file("daily.xml"), false);
    wxTEST_DIALOG(frame->ImportXmlFile(report),
                  ExpectMessage("Could not import XML, the database is not a climate observations database: "
                                "table obStation has no column Altitude.",
                                report));
}

} // namespace
