#pragma once
// What the program asks of the device: its language, what it is (platform,
// model, identifier), its vibrator and its network. The headless build reads
// the language from the locale environment, counts vibrations instead of
// making them and reports a local network (never mobile data) unless told
// otherwise.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Hostrun {

// The engine's system-language numbering.
enum class SystemLanguage : int32_t {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

// The member name ("English", "SerboCroatian"); empty for a number outside
// the enumeration.
std::string_view SystemLanguageName(SystemLanguage language);

// A POSIX locale name ("de_DE.UTF-8", "zh_TW", "C") as a system language;
// Unknown when it names none.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

// The kind of player the program runs in.
enum class RuntimePlatform : int32_t { LinuxPlayer, Android, IPhonePlayer, OSXPlayer, tvOS, Editor };

enum class NetworkReachability : int32_t {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,  // mobile data
    ReachableViaLocalAreaNetwork = 2,    // Wi-Fi or cable
};

class Device {
public:
    // From LC_ALL, LC_MESSAGES or LANG (the first that is set), unless a
    // language was set below.
    static SystemLanguage systemLanguage();
    // Pins the language (tests, the host script); nullopt reads the
    // environment again.
    static void SetSystemLanguage(std::optional<SystemLanguage> language);

    // The running application's bundle identifier: $HOSTRUN_APP_ID unless
    // set below (nullopt reads the environment again).
    static std::string applicationIdentifier();
    static void SetApplicationIdentifier(std::optional<std::string> identifier);

    // LinuxPlayer on this host, unless set below (tests play other kinds).
    static RuntimePlatform platform();
    static void SetPlatform(std::optional<RuntimePlatform> platform);

    // $HOSTRUN_DEVICE_MODEL, else the system and machine ("Linux x86_64").
    static std::string deviceModel();
    static void SetDeviceModel(std::optional<std::string> model);
    // $HOSTRUN_DEVICE_ID, else 32 hex digits derived from the machine id (or,
    // without one, the host name), so the raw machine id never leaves.
    static std::string deviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(std::optional<std::string> identifier);

    // The default vibration, once.
    static void Vibrate();
    static int vibrateCount();

    // How the device reaches the internet; any thread may ask.
    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);
};

}  // namespace Hostrun
