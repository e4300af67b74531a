#pragma once

// The look of a cable jack, shared by every jack of that look and held by
// value in the style tables. Its fields come with the jacks that draw it.
struct ACableConnectorStyle
{
};
