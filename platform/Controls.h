#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TObject
{
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject *Sender)>;

// A component is owned by the component that made it and destroyed with it,
// the last made first.
class TComponent : public TObject
{
public:
    explicit TComponent(TComponent *Owner);
    ~TComponent() override;
    TComponent(const TComponent &) = delete;
    TComponent &operator=(const TComponent &) = delete;

    std::string Name;

    TComponent *Owner() const { return m_owner; }
    TComponent *FindComponent(const std::string &name) const;

protected:
    void DestroyComponents();

private:
    TComponent *m_owner;
    std::vector<TComponent *> m_components;
};

// The control as the window system shows it; each backend defines it.
class ControlPeer;

// A component with a place on the screen.
class TControl : public TComponent
{
public:
    ~TControl() override;

    int Width() const;
    int Height() const;
    // In pixels of the parent's client area, at 96 pixels per inch.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    // Shows the control inside the client area of AParent.
    void SetParent(TControl *AParent);
    // For assistive technology: what the control is and what it shows.
    void SetAccessibleName(const std::string &name);
    void SetAccessibleDescription(const std::string &description);

    ControlPeer &Peer() const { return *m_peer; }

protected:
    // Takes over the backend's peer, of its own type: only the backend knows
    // that type whole, so the way to delete it comes along.
    template<class BackendPeer>
    TControl(TComponent *Owner, std::unique_ptr<BackendPeer> peer)
        : TControl(Owner, peer.release(),
                   [](ControlPeer *made) { delete static_cast<BackendPeer *>(made); })
    { }

private:
    using PeerDeleter = void (*)(ControlPeer *);
    TControl(TComponent *Owner, ControlPeer *peer, PeerDeleter deleter);

    std::unique_ptr<ControlPeer, PeerDeleter> m_peer;
};
