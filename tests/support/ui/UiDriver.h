// Drives the headless window manager as a user would: finds windows, clicks,
// types, hovers and drags, lets platform time pass, pumps messages until a
// condition holds, and reads what windows show.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/WinUser.h"

namespace platform::ui {

// The visible top-level window made from the template, or of the class;
// NULL when there is none.
HWND FindByTemplate(const DialogTemplate* dialogTemplate);
HWND FindByClass(std::wstring_view className);
// The child with the id, at any depth below `parent`.
HWND FindById(HWND parent, int id);

// Points are in the window's client coordinates.
void Click(HWND window, POINT point);
void Hover(HWND window, POINT point);
// Presses at `from`, moves by `by` and releases.
void Drag(HWND window, POINT from, POINT by);
void Type(std::wstring_view text);
void Press(UINT virtualKey);

// Moves the (virtual) platform clock.
void AdvanceClock(std::chrono::milliseconds by);

// Handles the calling thread's messages until `done` holds; when none is
// waiting, moves the virtual clock on by `step`. False when `done` still
// does not hold after `limit` of platform time.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(60),
               std::chrono::milliseconds step = std::chrono::milliseconds(10));
// Lets `span` of platform time pass, every message of the thread handled.
void PumpFor(std::chrono::milliseconds span);

std::wstring TextOf(HWND window);
// Whether the window and its visible children are shown and have painted
// everything they were asked to: a picture taken then shows the page, not
// its bare first frame. Safe to ask about another thread's window.
bool IsPainted(HWND window);
// What PixelOf gives for a point outside the window's bitmap.
inline constexpr COLORREF kNoPixel = 0xFFFFFFFF;
// The colour at the point of the window's client area as its top-level
// window's bitmap holds it.
COLORREF PixelOf(HWND window, POINT point);

}  // namespace platform::ui
