#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "gui/Gui_MouseEventArgs.h"

namespace GUI
{
class Control;

// A listener of a control event: invoked with the control that raised it.
// A listener bound to an object names it without counting it (the object
// often holds the control): whoever adds one takes it off the control
// (Control::RemoveListener) before the object goes.
class MemberFunctionBase1Param
{
public:
    virtual ~MemberFunctionBase1Param() = default;
    virtual void Invoke(Control* sender) = 0;
    // Same object and same member function: a list holds such a listener once.
    virtual bool IsSameAs(const MemberFunctionBase1Param& other) const = 0;
};

// Calls a member function of an object with the sender.
template <class T> class MemberFunction1Param final : public MemberFunctionBase1Param
{
public:
    using Function = void (T::*)(Control*);

    MemberFunction1Param(T* object, Function function) : object(object), function(function) {}

    void Invoke(Control* sender) override { (object->*function)(sender); }
    bool IsSameAs(const MemberFunctionBase1Param& other) const override
    {
        const auto* same = dynamic_cast<const MemberFunction1Param*>(&other);
        return same && same->object == object && same->function == function;
    }

private:
    T* object;
    Function function;
};

// A listener of a control's mouse event: invoked with the sender and the
// event's arguments.
class MemberFunctionBase2Param
{
public:
    virtual ~MemberFunctionBase2Param() = default;
    virtual void Invoke(Control* sender, MouseEventArgs& args) = 0;
    virtual bool IsSameAs(const MemberFunctionBase2Param& other) const = 0;
};

template <class T> class MemberFunction2Param final : public MemberFunctionBase2Param
{
public:
    using Function = void (T::*)(Control*, MouseEventArgs&);

    MemberFunction2Param(T* object, Function function) : object(object), function(function) {}

    void Invoke(Control* sender, MouseEventArgs& args) override { (object->*function)(sender, args); }
    bool IsSameAs(const MemberFunctionBase2Param& other) const override
    {
        const auto* same = dynamic_cast<const MemberFunction2Param*>(&other);
        return same && same->object == object && same->function == function;
    }

private:
    T* object;
    Function function;
};

// Appends the listener unless an equal one (same object, same member
// function) is in the list already; false when refused.
template <class Listener>
bool AppendListener(std::vector<std::unique_ptr<Listener>>& list, std::unique_ptr<Listener> listener)
{
    if (!listener)
        return false;
    for (const auto& existing : list)
        if (existing->IsSameAs(*listener))
            return false;
    list.push_back(std::move(listener));
    return true;
}

// Takes the listener equal to the one given off the list; false when there is none.
template <class Listener>
bool EraseListener(std::vector<std::unique_ptr<Listener>>& list, const Listener& listener)
{
    auto it = std::find_if(list.begin(), list.end(),
                           [&listener](const std::unique_ptr<Listener>& existing)
                           { return existing->IsSameAs(listener); });
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}
} // namespace GUI
