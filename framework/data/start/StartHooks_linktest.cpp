// A program linked against the framework's static libraries the way an
// application is, not a test executable that happens to contain every object
// file. It names only what an application names: the application manager
// base, the duration texts and the data library's start sequence. Its first
// frame must still run the language manager's initialisation before the start
// steps, and the duration texts must still ask the language table.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "framework/core/app/AbstractApplicationMgr.h"
#include "platform/io/Paths.h"
#include "platform/log/EngineLog.h"
#include "platform/scene/World.h"
#include "framework/data/start/DataLibrary.h"
#include "framework/core/time/DateFormatHelper.h"

namespace {

std::mutex g_Mutex;
std::vector<std::string> g_Seen;  // messages and warnings, in order

void Note(std::string text) {
    std::lock_guard lock(g_Mutex);
    g_Seen.push_back(std::move(text));
}

class App : public Ostra::AbstractApplicationMgr<App> {
public:
    static constexpr Ostra::TMonoSingletonAttribute kSingletonAttribute{Ostra::SingletonPath::ApplicationMgr};

protected:
    void InitThirdLibConfig() override { Note("InitThirdLibConfig"); }
};

int Position(const std::string& text) {
    std::lock_guard lock(g_Mutex);
    for (size_t i = 0; i < g_Seen.size(); ++i)
        if (g_Seen[i] == text) return static_cast<int>(i);
    return -1;
}

int failures = 0;
void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
}

}  // namespace

int main() {
    std::string folder = (std::filesystem::temp_directory_path() / "start-hooks-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 2;
    Hostrun::Paths::SetPersistentData(folder);
    Hostrun::Paths::SetPackageFile("");
    Hostrun::EngineLog::SetEcho(false);
    Hostrun::EngineLog::AddListener([](const Hostrun::LogEntry& e) { Note(e.text); });

    Ostra::DataLibrary::Start();
    {
        Hostrun::World world;
        App::S();
        world.Step(0.016);
        const int init = Position("Init[I18Mgr]");
        Check(init >= 0, "the first frame runs the language manager's initialisation");
        Check(init >= 0 && init < Position("InitThirdLibConfig"), "the language comes before the start steps");

        Ostra::DateFormatHelper::FormatDateDayNum(1);
        Check(Position("Can't find key UI_Summon_Today in TDLanguage") >= 0,
              "the duration texts take their words from the language table");
    }

    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (failures == 0) std::puts("start hooks: all checks passed");
    return failures == 0 ? 0 : 1;
}
