#pragma once
// Test support for the tests of the battle's looks (effects, bars, camera,
// animation and render components): a world whose built-in resources are a
// copy of the shipped ones, into which a test writes its own templates, with
// fresh data folders, the battle's behaviour types allowed and the engine log
// captured. Not for the program itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/app/MonoSingleton.h"
#include "platform/assets/BuiltIns.h"
#include "framework/core/files/FilePath.h"
#include "platform/io/Paths.h"
#include "platform/io/StoredSettings.h"
#include "platform/log/EngineLog.h"
#include "game/battle/render/BattleViewTypes.h"
#include "platform/scene/World.h"
#include "platform/testing/AssetTestSupport.h"

namespace Tambro::Game::Testing {

// Set up before the world (members are made in order).
struct ViewFolders {
    ViewFolders() {
        std::filesystem::copy(TAMBRO_TEST_RESOURCES, resources.path(), std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(resources.path() + "/Fonts");
        std::filesystem::copy_file(HOSTRUN_TEST_FONT, resources.path() + "/Fonts/DejaVuSans.ttf");
        Hostrun::BuiltIns::SetFolder(resources.path());
        Hostrun::Paths::SetPersistentData(data.path());
        Hostrun::Paths::SetPackageFile(data.path() + "/no-package.zip");
        Hostrun::StoredSettings::Reload();
        Ostra::FilePath::ForgetCachedPaths();
        Ostra::MonoSingleton::isApplicationQuit(false);
        RegisterBattleViewTypes();
    }
    ~ViewFolders() { Hostrun::BuiltIns::SetFolder(""); }

    Hostrun::Testing::TempFolder resources;
    Hostrun::Testing::TempFolder data;
};

class BattleViewWorld : public ::testing::Test {
protected:
    // Writes the built-in "<path>.template" (resource "Resources/<path>") from
    // a scenit object.
    void WriteTemplate(const std::string& path, const nlohmann::json& root) {
        folders.resources.Write(path + ".template", root.dump(2));
    }
    void Frame(double seconds = 1.0 / 60) { world.Step(seconds); }
    // Steps `seconds` of game time in frames of `step`.
    void Run(double seconds, double step = 0.1) {
        for (double t = 0; t < seconds - 1e-9; t += step) world.Step(step);
    }

    ViewFolders folders;
    Hostrun::Testing::LogCapture errors{Hostrun::LogKind::Error};
    Hostrun::World world;
};

}  // namespace Tambro::Game::Testing
