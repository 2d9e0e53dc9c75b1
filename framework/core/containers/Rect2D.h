#pragma once
// A rectangle given by its centre and size, with its bounds kept up to date:
// every setter recomputes them, so xMin..xMax is always x -/+ width / 2.
namespace Ostra {

class Rect2D {
public:
    Rect2D() = default;
    Rect2D(float x, float y, float width, float height) : m_X(x), m_Y(y), m_Width(width), m_Height(height) {
        UpdateValue();
    }

    float x() const { return m_X; }
    float y() const { return m_Y; }
    float width() const { return m_Width; }
    float height() const { return m_Height; }
    void x(float v) { m_X = v, UpdateValue(); }
    void y(float v) { m_Y = v, UpdateValue(); }
    void width(float v) { m_Width = v, UpdateValue(); }
    void height(float v) { m_Height = v, UpdateValue(); }

    float xMin() const { return m_MinX; }
    float xMax() const { return m_MaxX; }
    float yMin() const { return m_MinY; }
    float yMax() const { return m_MaxY; }

    void UpdateValue() {
        m_MinX = m_X - m_Width * 0.5f;
        m_MaxX = m_X + m_Width * 0.5f;
        m_MinY = m_Y - m_Height * 0.5f;
        m_MaxY = m_Y + m_Height * 0.5f;
    }

    // Edges count as inside.
    bool IsInRect(float x, float y) const { return m_MinX <= x && x <= m_MaxX && m_MinY <= y && y <= m_MaxY; }

private:
    float m_X = 0, m_Y = 0, m_Width = 0, m_Height = 0;
    float m_MinX = 0, m_MinY = 0, m_MaxX = 0, m_MaxY = 0;
};

}  // namespace Ostra
