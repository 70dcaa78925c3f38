/*
 * An empty type that gives the headers including it something harmless to share.
 */
#pragma once

struct Good {};
