/*
 * Declares deep(), which top() calls and nested_test.cpp checks directly.
 */
#pragma once

int deep();
