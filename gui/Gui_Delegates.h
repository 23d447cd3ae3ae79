#pragma once

#include "gui/Gui_MouseEventArgs.h"

namespace GUI
{
class Control;

// A listener of a control event: invoked with the control that raised it.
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
} // namespace GUI
