/*
 * Fixes where in the scene tree a component singleton's scenit sits; a class picks one of these
 * constants through its TMonoSingletonAttribute. The part before the slash becomes a root and the
 * part after it a child, so paths that start alike gather under one root, as Timer and UIMgr do
 * under "[Tools]". Classes given the same constant become separate components on one scenit.
 */
#pragma once
// The scene paths on which component singletons are made, by role.
#include <string_view>

namespace Ostra::SingletonPath {

inline constexpr std::string_view ApplicationMgr = "[App]/ApplicationMgr";
// AppLoopMgr and MainThreadHandler share this one.
inline constexpr std::string_view AppLoopMgr = "[App]/AppLoopMgr";
inline constexpr std::string_view MemoryMgr = "[App]/MemoryMgr";
inline constexpr std::string_view GameMgr = "[Game]/GameMgr";
inline constexpr std::string_view GuideMgr = "[Game]/GuideMgr";
inline constexpr std::string_view PoolMgr = "[Tools]/PoolMgr";
inline constexpr std::string_view AudioMgr = "[Tools]/AudioMgr";
inline constexpr std::string_view DebugLogger = "[Tools]/DebugLogger";
inline constexpr std::string_view ResMgr = "[Tools]/ResMgr";
// HttpDownloaderMgr and WWWDownloader share this one.
inline constexpr std::string_view HttpDownloader = "[Tools]/HttpDownloader";
inline constexpr std::string_view SceneMgr = "[Tools]/SceneMgr";
inline constexpr std::string_view Timer = "[Tools]/Timer";
inline constexpr std::string_view ResolutionHelper = "[Tools]/ResolutionHelper";
inline constexpr std::string_view UIMgr = "[Tools]/UIMgr";
inline constexpr std::string_view ZipMgr = "[Tools]/ZipMgr";
// The scenit is called just "Mgr", so a search by the constant's own name would miss it.
inline constexpr std::string_view WorldMgr = "[Singleton]/Mgr";
inline constexpr std::string_view DataAnalysisMgr = "[SDK]/DataAnalysisMgr";
inline constexpr std::string_view FirebaseMgr = "[SDK]/FirebaseMgr";
inline constexpr std::string_view SDKMgr = "[SDK]/SDKMgr";
inline constexpr std::string_view GgMgr = "[SDK]/GgMgr";
inline constexpr std::string_view RuduvaMgr = "[SDK]/RuduvaMgr";
inline constexpr std::string_view PurchaseMgr = "PurchaseMgr";

}  // namespace Ostra::SingletonPath
