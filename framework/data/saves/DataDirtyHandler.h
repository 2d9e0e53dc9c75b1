#pragma once
// The dirty flag of a saved object tree. Every object of one tree shares one
// recorder, which the tree's owner creates and keeps; the objects only point
// at it, and the pointer is never saved.
namespace Ostra {

class DataDirtyRecorder {
public:
    void SetIsDirty(bool dirty) { m_IsDirty = dirty; }
    bool GetIsDirty() const { return m_IsDirty; }

private:
    bool m_IsDirty = false;
};

// Base of every saved class and of its parts. Without a recorder the setters
// do nothing and the flag reads false.
class DataDirtyHandler {
public:
    void SetDirtyRecorder(DataDirtyRecorder* recorder) { m_Recorder = recorder; }
    DataDirtyRecorder* dirtyRecorder() const { return m_Recorder; }
    void SetDataDirty() {
        if (m_Recorder) m_Recorder->SetIsDirty(true);
    }
    bool GetIsDataDirty() const { return m_Recorder && m_Recorder->GetIsDirty(); }
    void ResetDataDirty() {
        if (m_Recorder) m_Recorder->SetIsDirty(false);
    }

protected:
    DataDirtyRecorder* m_Recorder = nullptr;
};

// Base of a saved root class: what DataClassHandler calls on it.
class IDataClass : public DataDirtyHandler {
public:
    virtual ~IDataClass() = default;
    // Fills a fresh object with its first-start values.
    virtual void InitWithEmptyData() {}
    // After every load, fresh or from file: rebuild derived values, create
    // parts that files of older builds lack.
    virtual void OnDataLoadFinish() {}
};

}  // namespace Ostra
