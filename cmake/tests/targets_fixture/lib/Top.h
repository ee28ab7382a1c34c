/*
 * Declares top(), which adds its own part to deep()'s.
 */
#pragma once

int top();
