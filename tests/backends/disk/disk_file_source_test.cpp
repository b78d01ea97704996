/*
 * Writes a few files into a temporary folder and checks that backend::DiskFileSource, rooted
 * there, reads, lists and describes them by relative path, treating missing paths and directories
 * as absent.
 */
#include "backends/disk/disk_file_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

TEST(DiskFileSource, ReadsListsAndNamesRegularFilesBelowItsRoot) {
    const testing_support::TempDir folder;
    folder.Write("scenes/b.json", "{}");
    // The explicit length of 12 keeps the five bytes after the embedded zero; a plain literal
    // would end at "binary".
    folder.Write("scenes/a.json", std::string("binary\0bytes", 12));
    folder.Write("scenes/nested/c.json", "{}");
    const backend::DiskFileSource files(folder.Path());

    EXPECT_EQ(files.Read("scenes/a.json"), std::string("binary\0bytes", 12));
    EXPECT_EQ(files.List("scenes"), (std::vector<std::string>{"a.json", "b.json"})) << "sorted, files only";
    EXPECT_EQ(files.Describe("scenes/b.json"), (folder.Path() / "scenes/b.json").string());
    for (const char* absent : {"scenes/missing.json", "scenes/nested", "elsewhere/x.json"}) {
        EXPECT_FALSE(files.Exists(absent)) << absent;
        EXPECT_EQ(files.Read(absent), std::nullopt) << absent;
    }
    EXPECT_TRUE(files.List("elsewhere").empty());
}

}  // namespace
