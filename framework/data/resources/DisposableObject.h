#pragma once
// Explicit release with a hook for owned state (DisposeGC, only from
// Dispose) and one for everything else (DisposeNGC), each run at most once.
//
// The destructor of this base runs only this base's hooks: a derived class
// whose DisposeNGC matters calls Dispose(false) from its own destructor.
namespace Ostra {

class DisposableObject {
  public:
    DisposableObject() = default;
    DisposableObject(const DisposableObject&) = delete;
    DisposableObject& operator=(const DisposableObject&) = delete;
    virtual ~DisposableObject() { Dispose(false); }

    virtual void Dispose() { Dispose(true); }
    bool disposed() const { return m_Disposed; }

  protected:
    void Dispose(bool disposing) {
        if (m_Disposed) return;
        if (disposing) DisposeGC();
        DisposeNGC();
        m_Disposed = true;
    }
    virtual void DisposeGC() {}
    virtual void DisposeNGC() {}

  private:
    bool m_Disposed = false;
};

}  // namespace Ostra
