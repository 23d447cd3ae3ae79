/*
 * Wraps a hidden SDL window made for OpenGL and logs each change asked of it as text, in call
 * order. Border and size changes go on to SDL, while visibility, topmost and position are only
 * remembered, so the window stays hidden and GetPosition answers from memory.
 */
#include "tests/render/renderer/GLTestWindow.h"

GLTestWindow::GLTestWindow(int width, int height)
{
    // SDL uses these attributes when it creates the window, so they must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    window = SDL_CreateWindow("renderer test", 40, 30, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    // Same position as passed to SDL_CreateWindow.
    x = 40;
    y = 30;
}

GLTestWindow::~GLTestWindow()
{
    if (window)
        SDL_DestroyWindow(window);
}

void GLTestWindow::SetDecorated(bool on)
{
    decorated = on;
    calls.push_back(on ? "decorated" : "undecorated");
    SDL_SetWindowBordered(window, on ? SDL_TRUE : SDL_FALSE);
}

void GLTestWindow::SetVisible(bool on)
{
    visible = on;
    calls.push_back(on ? "shown" : "hidden");
}

void GLTestWindow::SetTopMost(bool on)
{
    topMost = on;
    calls.push_back(on ? "topmost" : "not topmost");
}

void GLTestWindow::SetClientSize(int32_t width, int32_t height)
{
    calls.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
    SDL_SetWindowSize(window, width, height);
}

void GLTestWindow::SetPosition(int32_t newX, int32_t newY)
{
    x = newX;
    y = newY;
    calls.push_back("position " + std::to_string(newX) + "," + std::to_string(newY));
}

void GLTestWindow::GetPosition(int32_t& outX, int32_t& outY) const
{
    outX = x;
    outY = y;
}
