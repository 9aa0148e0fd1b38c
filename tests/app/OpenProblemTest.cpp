// What a look at a database file finds before the window opens it, and the same look made on a
// thread of its own while the window is being built: the same words, the same connection.

#include "OpenProblem.h"
#include "obFactory.h"
#include "sqlDatabase.h"
#include "support/ExecuteSql.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

TEST(OpenProblem, TheLookAheadFindsWhatALookNowFinds)
{
    test::TempDir dir;
    const std::string climate = dir.file("climate.clo");
    obFactory::instance().open(climate);
    obFactory::instance().close();
    test::WriteFile(dir.file("empty.clo"), "");
    test::WriteFile(dir.file("text.clo"), "Station;Date;TAM\nOSLO;2020-01-01;-3.1\n");
    test::ExecuteSql(dir.file("shop.clo"), "CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT);");
    test::ExecuteSql(dir.file("foreign.clo"), "CREATE TABLE obTempDay_18700 (JD REAL, TAM REAL, TAN REAL);");
    mkdir(dir.file("folder.clo").c_str(), 0700);
    const struct
    {
        const char* file;
        const char* problem;
    } cases[] = {
        {"climate.clo", ""},
        {"empty.clo", ""},
        {"gone.clo", "the file does not exist"},
        {"folder.clo", "it is a folder, not a file"},
        {"text.clo", "the file is not a database"},
        {"shop.clo", "it is not a climate observations database: its tables are another program's: customers"},
        {"foreign.clo", "it is not a climate observations database: table obTempDay_18700 has no column TAX"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string path = dir.file(c.file);
        std::unique_ptr<sqlDatabase> now;
        EXPECT_EQ(OpenProblem(path, &now), c.problem);
        OpenLookAhead ahead(path);
        EXPECT_EQ(ahead.path(), path);
        std::unique_ptr<sqlDatabase> looked;
        EXPECT_EQ(ahead.Take(&looked), c.problem);
        EXPECT_EQ(looked != nullptr, now != nullptr);
        EXPECT_EQ(looked != nullptr, std::string(c.problem).empty());
        // The connection made on the other thread serves this one.
        if (looked != nullptr)
        {
            EXPECT_TRUE(obFactory::instance().open(std::move(looked), true) != nullptr);
        }
        obFactory::instance().close();
    }
    // One never taken is waited for when it goes.
    { OpenLookAhead forgotten(climate); }
}

} // namespace
