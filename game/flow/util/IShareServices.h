#pragma once
// What sharing the game needs of the services: the analytics hub's event and
// the social manager's share of a text with a web address. The game's start
// installs them (GameExtensions::SetShareServices); with nothing installed,
// sharing does nothing.
#include <string_view>

namespace Tambro::Game {

class IShareServices {
public:
    virtual ~IShareServices() = default;

    // An analytics event without label.
    virtual void CustomEvent(std::string_view eventName) = 0;
    virtual void ShareTextWithURL(std::string_view title, std::string_view message, std::string_view url) = 0;
};

}  // namespace Tambro::Game
