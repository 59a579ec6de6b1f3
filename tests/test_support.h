#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "canvas/headless_host.h"
#include "macro/macro_library.h"
#include "model/drawing.h"
#include "render/view_transform.h"
#include "scene/load_command.h"

// Every test starts as a freshly started viewer would: an empty drawing, the start view, the
// library standard.mcr in the test's private folder, and a headless window whose trace the test
// can read.
class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The window's redraw and load command, on the test's drawing, view and library.
    void Redraw();
    Result<LoadReport> Load(const std::string& file_name,
                            LoadConfirmation confirmation = LoadConfirmation::Boxes);

    // The trace lines written so far, and forgets them.
    std::vector<std::string> TakeTrace();
    // Only the lines that draw something (no state settings, no host lines).
    std::vector<std::string> TakeFigures();

    std::filesystem::path WriteFile(const std::string& name, const std::string& bytes);
    // Writes the test's macro library, standard.mcr in its folder.
    void WriteLibrary(const std::string& bytes);

    std::filesystem::path folder_;
    std::ostringstream trace_;
    std::unique_ptr<HeadlessHost> host_;
    Drawing drawing_;
    View view_;
    std::unique_ptr<MacroLibrarySource> library_;
};
