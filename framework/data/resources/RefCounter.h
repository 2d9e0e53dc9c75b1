#pragma once
// Reference counting of resources: loaders add one reference per owner and
// drop it on release.
#include <cstdint>

namespace Ostra {

class IRefCounter {
  public:
    virtual ~IRefCounter() = default;
    virtual int32_t refCount() const = 0;
    virtual void AddRef() = 0;
    // Calls OnZeroRef when the count becomes exactly 0.
    virtual void SubRef() = 0;
};

class RefCounter : public virtual IRefCounter {
  public:
    int32_t refCount() const override { return m_RefCount; }
    void AddRef() override { ++m_RefCount; }
    void SubRef() override {
        if (--m_RefCount == 0) OnZeroRef();
    }

  protected:
    virtual void OnZeroRef() {}
    void ResetRefCount() { m_RefCount = 0; }

  private:
    int32_t m_RefCount = 0;
};

}  // namespace Ostra
