/*
 * Turns a change of URL into a reference-counted load and puts the arriving image on a UI element.
 * RequestImage lets go of or sets aside the current resource, then takes a reference and a
 * listener on the new one; OnResLoaded releases the one set aside. Resources are kept by name and
 * looked up again at each use, so a name that no longer finds one is simply cleared.
 */
#include "framework/data/net/NetImageView.h"

#include "platform/assets/Asset.h"
#include "framework/data/resources/ResMgr.h"
#include "platform/scene/Scenit.h"

namespace Ostra {

NetImageView::NetImageView(const NetImageView& other)
    : Hostrun::Behaviour(other),
      m_PrefixKey(other.m_PrefixKey),
      m_Url(other.m_Url),
      m_HideWhenLoading(other.m_HideWhenLoading) {}

void NetImageView::imageUrl(std::string_view url) {
    if (url == m_Url) return;
    m_Url = url;
    RequestImage();
}

void NetImageView::OnValidate() {
    if (!m_Refresh) return;
    m_Refresh = false;
    RequestImage();
}

void NetImageView::OnCreated() {
    if (!m_Image) m_Image = scenit()->GetBehaviour<Hostrun::RawImage>();
    RequestImage();
}

void NetImageView::OnDestroyed() {
    Drop(m_Res);
    Drop(m_PreRes);
}

IRes* NetImageView::Held(const std::string& name) {
    ResMgr* mgr = ResMgr::Live();
    return name.empty() || !mgr ? nullptr : mgr->GetRes(name, false);
}

void NetImageView::Drop(std::string& name) {
    if (IRes* res = Held(name)) {
        res->UnRegisteResListener(callback());
        res->SubRef();
    }
    name.clear();
}

void NetImageView::RequestImage() {
    Drop(m_PreRes);
    if (!m_Res.empty()) {
        if (!m_HideWhenLoading)
            m_PreRes = std::exchange(m_Res, {});
        else
            Drop(m_Res);
    }
    // The element is hidden only when no earlier image was set aside. With hiding off, an empty
    // URL therefore leaves the old image showing, held through m_PreRes.
    if (Hostrun::RawImage* image = m_Image.get(); image && m_PreRes.empty()) image->SetEnabled(false);
    if (m_Url.empty()) return;
    ResMgr* mgr = ResMgr::S();
    IRes* res = mgr ? mgr->GetRes(m_PrefixKey + m_Url, true) : nullptr;
    if (!res) return;
    m_Res = res->name();
    res->AddRef();
    res->RegisteResListener(callback());
    res->LoadAsync();
}

void NetImageView::OnResLoaded(bool success, IRes* res) {
    Drop(m_PreRes);
    Hostrun::RawImage* image = m_Image.get();
    if (!image || !success) return;
    image->SetEnabled(true);
    if (auto* texture = dynamic_cast<Hostrun::ImageAsset*>(res->asset())) image->SetTexture(texture);
    if (m_ShowCallback) m_ShowCallback();
}

}  // namespace Ostra
