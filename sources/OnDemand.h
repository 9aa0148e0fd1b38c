#pragma once

// Controls made when they are first needed: a page or a folded strip that the window's first
// paint does not show is made when it is first shown or when code first reaches one of its
// controls, so that the window comes up without waiting for them.

#include <functional>
#include <utility>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/window.h>

/// The controls of one strip or page, made together by `make` the first time they are needed.
class ControlsOnDemand
{
public:
    explicit ControlsOnDemand(std::function<void()> make) : make_(std::move(make)) {}
    ControlsOnDemand(const ControlsOnDemand&) = delete;
    ControlsOnDemand& operator=(const ControlsOnDemand&) = delete;

    /// Makes the controls unless they are made already. They count as made while `make`
    /// runs, so that it may fill in the controls it has made.
    void Make()
    {
        if (made_)
            return;
        made_ = true;
        make_();
        std::vector<std::function<void()>> then;
        then.swap(whenMade_);
        for (auto& step : then)
            step();
    }
    bool Made() const { return made_; }
    /// Runs `then` right after the controls are made, or now when they are made already.
    void WhenMade(std::function<void()> then)
    {
        if (made_)
            then();
        else
            whenMade_.push_back(std::move(then));
    }

private:
    std::function<void()> make_;
    std::vector<std::function<void()>> whenMade_;
    bool made_ = false;
};

/// A control of a `ControlsOnDemand`, used as a pointer to it: reaching it makes the controls first.
template <class Control> class OnDemand
{
public:
    explicit OnDemand(ControlsOnDemand& owner) : owner_(&owner) {}
    OnDemand(const OnDemand&) = default;
    /// Only the code that makes the controls sets them.
    OnDemand& operator=(Control* control)
    {
        control_ = control;
        return *this;
    }
    Control* get() const
    {
        if (control_ == nullptr)
            owner_->Make();
        return control_;
    }
    Control* operator->() const { return get(); }
    Control& operator*() const { return *get(); }
    operator Control*() const { return get(); }

private:
    ControlsOnDemand* owner_;
    Control* control_ = nullptr;
};

/// A notebook page whose controls are made when it is first shown (the window calls MakePage
/// when the page is chosen) or when code first reaches one of them. A page made once follows
/// the entries' changes only while it is on screen: a change noticed while it is hidden is
/// read when the page is next shown or reached, so that a page the user looked at once does
/// not work on every Add made on another page.
class PageOnDemand
{
public:
    virtual ~PageOnDemand() = default;
    /// Makes the page's controls unless they are made already, and reads what changed while it
    /// was hidden. Allowed on a page seen as const: what it shows is the same as if it had been
    /// made at start and kept up to date.
    void MakePage() const
    {
        page_.Make();
        if (behind_)
        {
            behind_ = false;
            catchUp_();
        }
    }
    bool PageMade() const { return page_.Made(); }
    /// Whether a change noticed while the page was hidden waits to be read.
    bool PageBehind() const { return behind_; }
    /// Runs `then` once the page's controls are made (now when they are).
    void WhenPageMade(std::function<void()> then) { page_.WhenMade(std::move(then)); }

protected:
    virtual void MakeControls() = 0;
    /// Reads the change, or changes, noticed while the page was hidden.
    virtual void CatchUp() = 0;
    /// For a notice of change: true when the page is to read it now, being made and the page
    /// its notebook shows (or, outside a notebook, on screen); the window around may be still
    /// hidden, as while a workspace is restored at start. A page made but not shown notes that
    /// it is behind and reads the change in MakePage.
    bool ReadsChangeNow(const wxWindow& self) const
    {
        if (!PageMade())
            return false;
        const auto* book = dynamic_cast<const wxBookCtrlBase*>(self.GetParent());
        if (book != nullptr ? book->GetCurrentPage() == &self : self.IsShownOnScreen())
            return true;
        behind_ = true;
        return false;
    }
    mutable ControlsOnDemand page_{[this] { MakeControls(); }};

private:
    std::function<void()> catchUp_{[this] { CatchUp(); }};
    mutable bool behind_ = false;
};
