#pragma once
// A UI element that shows an image fetched from a URL ("NetImage:" + URL, or
// another prefix whose kind is registered). Setting `imageUrl` to a new value
// fetches it; with `hideWhenLoading` off the previous image stays shown until
// the next one arrives. The view holds at most two resources (the current
// and the previous one) and drops both when it is destroyed.
// Main thread only.
#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/Behaviour.h"
#include "framework/data/resources/IRes.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"

namespace Ostra {

class NetImageView : public Hostrun::Behaviour {
  public:
    NetImageView() = default;
    // A copy (of a list item, say) takes its settings only: it finds its own
    // element and holds its own resources when it is created.
    NetImageView(const NetImageView& other);

    const std::string& imageUrl() const { return m_Url; }
    void imageUrl(std::string_view url);
    const std::string& prefixKey() const { return m_PrefixKey; }
    void prefixKey(std::string key) { m_PrefixKey = std::move(key); }
    bool hideWhenLoading() const { return m_HideWhenLoading; }
    void hideWhenLoading(bool hide) { m_HideWhenLoading = hide; }
    // The element shown; its own scenit's when not set.
    void SetImage(Hostrun::RawImage* image) { m_Image = image; }
    // Runs after each image is shown.
    void RegisterShowCallback(std::function<void()> callback) {
        m_ShowCallback = std::move(callback);
    }

    // When the settings were edited with the refresh switch on: fetches again.
    void OnValidate();
    void SetRefresh(bool refresh) { m_Refresh = refresh; }

    void OnCreated() override;
    void OnDestroyed() override;

  private:
    void RequestImage();
    void OnResLoaded(bool success, IRes* res);
    // The registered resource of a name held here, or null.
    static IRes* Held(const std::string& name);
    // Withdraws the view's callback, drops its reference, forgets the name.
    void Drop(std::string& name);
    ResListener callback() { return ResListener(this, &NetImageView::OnResLoaded); }

    Hostrun::Handle<Hostrun::RawImage> m_Image;
    std::string m_PrefixKey = "NetImage:";
    std::string m_Url;
    bool m_Refresh = false;
    bool m_HideWhenLoading = true;
    // Held by name: the registry owns the objects.
    std::string m_Res;
    std::string m_PreRes;
    std::function<void()> m_ShowCallback;
};

}  // namespace Ostra
