#pragma once
// Test support for the UI kit's tests: a world with a fresh persistent folder
// and stored settings, quiet engine log, and the screen at its default size.
// Not for the program itself.
#include <gtest/gtest.h>

#include "framework/core/app/MonoSingleton.h"
#include "platform/device/Screen.h"
#include "framework/core/files/FilePath.h"
#include "platform/io/Paths.h"
#include "platform/io/StoredSettings.h"
#include "platform/log/EngineLog.h"
#include "platform/scene/World.h"
#include "framework/ui/seams/UIRootSeam.h"
#include "platform/testing/AssetTestSupport.h"

namespace Ostra::Testing {

// Set up before the world (members are made in order).
struct FreshFolders {
    FreshFolders() {
        Hostrun::EngineLog::SetEcho(false);
        MonoSingleton::isApplicationQuit(false);
        Hostrun::Paths::SetPersistentData(data.path());
        Hostrun::StoredSettings::Reload();
        FilePath::ForgetCachedPaths();
        UIRootSeam::Install(nullptr);
    }
    ~FreshFolders() {
        UIRootSeam::Install(nullptr);
        Hostrun::EngineLog::SetEcho(true);
    }
    Hostrun::Testing::TempFolder data;
};

class UiKitWorld : public ::testing::Test {
protected:
    FreshFolders folders;
    Hostrun::World world;
};

}  // namespace Ostra::Testing
