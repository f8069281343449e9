#pragma once

namespace Engine {

// One of the connected displays. Display 0 is the screen and is always active; cameras
// with a higher target display show only once that display is activated.
class Display {
public:
    static constexpr int MaxDisplays = 8;

    static int Count();
    // Display 0, and an error, for an index that is not connected.
    static Display Get(int index);
    static Display Main() { return Display(0); }
    // How many displays are connected (1 to MaxDisplays), as the platform reports; extra
    // displays have the screen's size.
    static void SetConnectedCount(int count);

    int Index() const { return _index; }
    bool Active() const;
    void Activate() const;
    int SystemWidth() const;
    int SystemHeight() const;
    int RenderingWidth() const { return SystemWidth(); }
    int RenderingHeight() const { return SystemHeight(); }

private:
    explicit Display(int index) : _index(index) {}
    int _index;
};

} // namespace Engine
